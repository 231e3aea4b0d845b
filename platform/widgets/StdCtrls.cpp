// TButton over QPushButton and TMemo over QPlainTextEdit.
#include "platform/widgets/StdCtrls.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "platform/widgets/Application.h"

namespace {

// Outside a dialog Qt's button answers only Space; ours also answers Enter
// and Return, as soon as they go down, as a dialog's default button does.
class PushButton final : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QPushButton::keyPressEvent(event);
      return;
    }
    event->accept();
    if (!event->isAutoRepeat()) click();
  }
};

}  // namespace

TButton::TButton(TForm* owner) : TControl(owner, std::make_unique<PushButton>()) {
  auto* button = static_cast<QPushButton*>(Handle());
  button->resize(75, 25);
  QObject::connect(button, &QPushButton::clicked, [this] {
    Application->HandleEvent([this] {
      if (OnClick) OnClick(this);
    });
  });
}

std::string TButton::Caption() const { return static_cast<QPushButton*>(Handle())->text().toStdString(); }

void TButton::SetCaption(const std::string& text) {
  static_cast<QPushButton*>(Handle())->setText(QString::fromStdString(text));
}

void TMemoLines::Add(const std::string& text) { editor_.appendPlainText(QString::fromStdString(text)); }

void TMemoLines::SetText(const std::string& text) { editor_.setPlainText(QString::fromStdString(text)); }

int TMemoLines::Count() const {
  // An empty document still has one empty block; it holds no line.
  return editor_.document()->isEmpty() ? 0 : editor_.document()->blockCount();
}

std::string TMemoLines::operator[](int index) const {
  return editor_.document()->findBlockByNumber(index).text().toStdString();
}

namespace {
std::unique_ptr<QPlainTextEdit> MakeEditor() {
  auto editor = std::make_unique<QPlainTextEdit>();
  editor->setTabChangesFocus(true);
  editor->resize(185, 89);
  return editor;
}
}  // namespace

TMemo::TMemo(TForm* owner)
    : TControl(owner, MakeEditor()), Lines(new TMemoLines(*static_cast<QPlainTextEdit*>(Handle()))) {}

TMemo::~TMemo() { delete Lines; }
