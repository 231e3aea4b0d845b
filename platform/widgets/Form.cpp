// TForm over a top-level QWidget (FormWindow) whose paint event runs the
// form's OnPaint through the application's error handling and whose close
// ends the message loop when it is the main form.
#include "platform/widgets/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/widgets/Application.h"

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

int TForm::Left() const { return window_->x(); }
int TForm::Top() const { return window_->y(); }
int TForm::Width() const { return window_->frameGeometry().width(); }
int TForm::Height() const { return window_->frameGeometry().height(); }
void TForm::SetLeft(int value) { window_->move(value, window_->y()); }
void TForm::SetTop(int value) { window_->move(window_->x(), value); }

void TForm::SetWidth(int value) {
  outerWidth_ = value;
  if (outerHeight_ == 0) outerHeight_ = Height();
  ApplySize();
}

void TForm::SetHeight(int value) {
  outerHeight_ = value;
  if (outerWidth_ == 0) outerWidth_ = Width();
  ApplySize();
}

void TForm::ApplySize() {
  // The native window must exist for the window system to tell its frame.
  window_->winId();
  const QSize frame = window_->frameGeometry().size() - window_->size();
  const QSize client(std::max(0, outerWidth_ - frame.width()), std::max(0, outerHeight_ - frame.height()));
  if (borderStyle_ == bsDialog) {
    window_->setFixedSize(client);
  } else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(client);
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
  // Changing the flags hides a shown window.
  if (wasVisible) window_->show();
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  window_->setFont(ToQFont(font_));
}

void TForm::Show() {
  window_->show();
  window_->raise();
  window_->activateWindow();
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
