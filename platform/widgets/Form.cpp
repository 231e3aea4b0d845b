// TForm over a top-level QWidget (FormWindow) whose paint event runs the
// form's OnPaint through the application's error handling and whose close
// ends the message loop when it is the main form.
#include "platform/widgets/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/widgets/Application.h"
#include "platform/widgets/WindowFrame.h"

namespace {

class FormWindow final : public QWidget {
 public:
  explicit FormWindow(TForm& form) : form_(form) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    form_.Canvas->Paint(painter, event->region(), [this] {
      Application->HandleEvent([this] {
        if (form_.OnPaint) form_.OnPaint(&form_);
      });
    });
  }

  // Qt draws the focus frame only after the keyboard has moved the focus,
  // and forgets that when the window is activated; the user should see
  // which button Enter presses from the start.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::changeEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (Application->MainForm() == &form_) QCoreApplication::quit();
  }

 private:
  TForm& form_;
};

}  // namespace

TForm::TForm(TComponent* owner)
    : TComponent(owner), Canvas(new TCanvas(*this)), window_(std::make_unique<FormWindow>(*this)) {
  window_->setFont(ToQFont(font_));
  Application->AddForm(this);
}

TForm::~TForm() {
  Application->RemoveForm(this);
  // Controls first: each deletes its widget, which must go before the window.
  while (!controls_.empty()) delete controls_.back();
  while (!otherComponents_.empty()) {
    delete otherComponents_.back();
    otherComponents_.pop_back();
  }
  window_.reset();
  delete Canvas;
}

// Before the native window exists the rectangle is only recorded; the
// frame cannot be asked for until then.
bool TForm::Created() const { return window_->testAttribute(Qt::WA_WState_Created); }

QMargins TForm::Frame() const { return frame_.value_or(QMargins()); }

int TForm::Left() const {
  return Created() ? window_->geometry().x() - Frame().left() : outerLeft_.value_or(window_->x());
}

int TForm::Top() const {
  return Created() ? window_->geometry().y() - Frame().top() : outerTop_.value_or(window_->y());
}

int TForm::Width() const { return window_->width() + Frame().left() + Frame().right(); }
int TForm::Height() const { return window_->height() + Frame().top() + Frame().bottom(); }

void TForm::SetLeft(int value) {
  outerLeft_ = value;
  if (Created()) ApplyGeometry();
}

void TForm::SetTop(int value) {
  outerTop_ = value;
  if (Created()) ApplyGeometry();
}

void TForm::SetWidth(int value) {
  outerWidth_ = value;
  ApplyGeometry();
}

void TForm::SetHeight(int value) {
  outerHeight_ = value;
  ApplyGeometry();
}

void TForm::ApplyGeometry() {
  if (!frame_) frame_ = FrameExtentsBeforeShow(*window_);
  const QMargins frame = Frame();
  QSize client = window_->size();
  if (outerWidth_) client.setWidth(std::max(0, *outerWidth_ - frame.left() - frame.right()));
  if (outerHeight_) client.setHeight(std::max(0, *outerHeight_ - frame.top() - frame.bottom()));
  if (borderStyle_ == bsDialog) {
    window_->setFixedSize(client);
  } else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(client);
  }
  // geometry() is the client area's: its corner sits inside the frame.
  if (outerLeft_ || outerTop_) {
    const QPoint corner(outerLeft_.value_or(Left()) + frame.left(), outerTop_.value_or(Top()) + frame.top());
    window_->setGeometry(QRect(corner, client));
  }
}

int TForm::ClientWidth() const { return window_->width(); }
int TForm::ClientHeight() const { return window_->height(); }

std::string TForm::Caption() const { return window_->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  const bool wasVisible = window_->isVisible();
  if (style == bsDialog) {
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window_->setFixedSize(window_->size());
  } else {
    window_->setWindowFlags(Qt::Window);
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // New flags may give a new native window and frame.
  frame_.reset();
  if (Created() && (outerWidth_ || outerHeight_)) ApplyGeometry();
  // Changing the flags hides a shown window.
  if (wasVisible) window_->show();
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  window_->setFont(ToQFont(font_));
}

void TForm::Show() {
  if (!Created() && (outerLeft_ || outerTop_)) ApplyGeometry();
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (!frame_) CorrectForFrameKnownLate();
}

void TForm::CorrectForFrameKnownLate() {
  // Until the window is up, only window-system events are handled: the
  // user cannot act on a window that is still being placed.
  constexpr int LongestWaitMs = 2000;
  QElapsedTimer waited;
  waited.start();
  while (!window_->windowHandle()->isExposed() && waited.elapsed() < LongestWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(5);
  }
  frame_ = FrameExtentsOfShownWindow(*window_);
  const QSize before = window_->size();
  ApplyGeometry();
  WaitUntilPlaced(*window_, window_->geometry());
  if (window_->size() != before && OnResize) {
    Application->HandleEvent([this] { OnResize(this); });
  }
}

bool TForm::Visible() const { return window_->isVisible(); }

void TForm::AddControl(TControl* control) {
  controls_.push_back(control);
  UpdateTabOrder();
}

void TForm::RemoveControl(TControl* control) { std::erase(controls_, control); }

void TForm::AddComponent(TComponent* component) { otherComponents_.push_back(component); }

void TForm::UpdateTabOrder() {
  std::vector<TControl*> ordered = controls_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    QWidget::setTabOrder(ordered[i - 1]->Handle(), ordered[i]->Handle());
  }
}
