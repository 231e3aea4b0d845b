// TApplication over QApplication. The forms are owned here and destroyed
// before Qt itself, which goes last.
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/widgets/Form.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

// Qt wants argc and argv that outlive the QApplication. The program takes
// no arguments, so it gets only its name.
int qtArgumentCount = 1;
char qtProgramName[] = "zerdali";
char* qtArguments[] = {qtProgramName, nullptr};

TApplication applicationObject;

}  // namespace

TApplication* const Application = &applicationObject;

TApplication::TApplication() = default;

// Qt cannot be taken down safely once static destruction has begun, so
// this only covers a missing ShutDown() as far as it is still safe: forms.
TApplication::~TApplication() {
  if (qtApplication_) {
    while (!forms_.empty()) delete forms_.back();
    (void)qtApplication_.release();  // left to the end of the process
  }
}

void TApplication::ShutDown() {
  // Each form removes itself from forms_ while it is destroyed.
  while (!forms_.empty()) delete forms_.back();
  qtApplication_.reset();
}

void TApplication::Initialize() {
  if (qtApplication_ || QApplication::instance() != nullptr) return;
  qtApplication_ = std::make_unique<QApplication>(qtArgumentCount, qtArguments);
  // Closing the main form, not the last window, ends the loop.
  QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Run() {
  if (mainForm_ == nullptr || QApplication::instance() == nullptr) return;
  QApplication::exec();
}

void TApplication::ShowException(const Exception& error) { ShowErrorBox(error.Message()); }

std::string TApplication::Title() const {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath().toStdString());
}

std::string TitleFromProgramPath(const std::string& path) {
  const QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
  if (name.isEmpty()) return std::string();
  return (name.left(1).toUpper() + name.mid(1).toLower()).toStdString();
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (const std::exception& error) {
    // Not one of ours (out of memory, say); still shown, never fatal.
    ShowErrorBox(error.what());
  }
}

void TApplication::AddForm(TForm* form) {
  forms_.push_back(form);
  if (mainForm_ == nullptr) mainForm_ = form;
}

void TApplication::RemoveForm(TForm* form) {
  std::erase(forms_, form);
  if (mainForm_ == form) mainForm_ = nullptr;
}
