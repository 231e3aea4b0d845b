// The simple message box and the error box over QMessageBox. A ModalScript
// installed by a test takes the box instead, so tests never block.
#include "platform/widgets/MessageBoxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void ShowBox(std::string_view text, BoxIcon icon) {
  const std::string title = Application->Title();
  if (ModalScript* script = ModalScript::Active()) {
    script->RecordBox(title, std::string(text), icon);
    return;
  }
  QMessageBox box(icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(title),
                  ToQString(text), QMessageBox::Ok);
  // Without a parent the box belongs to no window; place it in the middle
  // of the screen ourselves rather than where the window system likes.
  box.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    box.move(screen->geometry().center() - box.rect().center());
  }
  box.exec();
}

}  // namespace

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

void ShowMessage(std::string_view text) { ShowBox(text, BoxIcon::None); }

void ShowErrorBox(std::string_view message) { ShowBox(ErrorBoxText(message), BoxIcon::Stop); }
