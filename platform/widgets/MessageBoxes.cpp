// The simple message box and the error box, as a small dialog of our own:
// the text wraps at a readable width and scrolls when it is taller than
// half the screen, so the box never outgrows the screen and its OK button
// stays in view; the whole box, frame included, is centred on the screen.
// A ModalScript installed by a test takes the box instead, so tests never
// block.
#include "platform/widgets/MessageBoxes.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"
#include "platform/widgets/WindowFrame.h"

namespace {

// A line of text wraps after about this many characters, or at three
// fifths of the screen's width if that is less.
constexpr int WrapCharacters = 70;
// A box's text scrolls once it is taller than half the screen.
constexpr int TextHeightDivisor = 2;
// Short texts still get a box wide enough for its caption and buttons.
constexpr int MinimumTextCharacters = 32;

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// The text, read-only and without a frame, as wide as its longest line up
// to the wrap width and as high as its lines up to the scroll height.
QTextEdit* MakeTextView(const QString& text, const QRect& screen, QWidget& box) {
  auto* view = new QTextEdit(&box);
  view->setObjectName(QStringLiteral("MessageText"));
  view->setReadOnly(true);
  view->setFocusPolicy(Qt::NoFocus);  // Enter and Space go to OK
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  view->setPalette(palette);
  view->document()->setDocumentMargin(0);
  view->setPlainText(text);

  // Measured on a document of our own: the view's document is laid out
  // by the view at whatever width the view has now.
  QTextDocument document;
  document.setDefaultFont(view->font());
  document.setDocumentMargin(0);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(wrapping);
  document.setPlainText(text);
  const int wrapWidth = std::min(view->fontMetrics().averageCharWidth() * WrapCharacters, screen.width() * 3 / 5);
  const int textWidth = std::min(static_cast<int>(std::ceil(document.idealWidth())) + 1, wrapWidth);
  document.setTextWidth(textWidth);
  const int textHeight = static_cast<int>(std::ceil(document.size().height())) + 1;
  const int maxHeight = screen.height() / TextHeightDivisor;
  const int scrollBar =
      textHeight > maxHeight ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0;
  const int minimumWidth = view->fontMetrics().averageCharWidth() * MinimumTextCharacters;
  view->setFixedSize(std::max(textWidth, minimumWidth) + scrollBar, std::min(textHeight, maxHeight));
  return view;
}

// Places the box so that its outer edge, frame included, is centred on
// the screen. frame is what is known of the frame now.
void Centre(QDialog& box, const QMargins& frame) {
  const QRect screen = ScreenArea();
  const QSize outer = box.size().grownBy(frame);
  const QPoint corner(screen.x() + (screen.width() - outer.width()) / 2,
                      screen.y() + (screen.height() - outer.height()) / 2);
  box.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), box.size()));
}

void ShowBox(std::string_view text, BoxIcon icon) {
  const std::string title = Application->Title();
  if (ModalScript* script = ModalScript::Active()) {
    script->RecordBox(title, std::string(text), icon);
    return;
  }
  const QRect screen = ScreenArea();
  QDialog box;
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setWindowTitle(ToQString(title));
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
  box.setAttribute(Qt::WA_KeyboardFocusChange);

  auto* textRow = new QHBoxLayout;
  if (icon == BoxIcon::Stop) {
    auto* iconLabel = new QLabel(&box);
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(side, side));
    textRow->addWidget(iconLabel, 0, Qt::AlignTop);
  }
  textRow->addWidget(MakeTextView(ToQString(text), screen, box));

  // "OK" as the system writes it, whatever language Qt speaks.
  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(ok);
  buttonRow->addStretch();

  auto* layout = new QVBoxLayout(&box);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(textRow);
  layout->addLayout(buttonRow);
  box.adjustSize();
  ok->setFocus();

  const std::optional<QMargins> frame = FrameExtentsBeforeShow(box);
  Centre(box, frame.value_or(QMargins()));
  if (!frame) {
    // Centre again once the window is up and its frame known.
    auto* watch = new QTimer(&box);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(watch, &QTimer::timeout, &box, [&box, watch, waited] {
      const bool up = box.windowHandle() != nullptr && box.windowHandle()->isExposed();
      if (!up && waited.elapsed() < 2000) return;
      watch->stop();
      Centre(box, FrameExtentsOfShownWindow(box));
    });
    watch->start(10);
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
