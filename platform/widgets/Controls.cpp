// TControl over a QWidget child of the form's window.
#include "platform/widgets/Controls.h"

#include <QFont>
#include <QWidget>

#include "platform/widgets/Form.h"

QFont ToQFont(const TFont& font) {
  QFont qtFont(QStringLiteral("Sans Serif"));
  qtFont.setStyleHint(QFont::SansSerif);
  // Pixels, not points, so the text height does not vary with the screen's DPI; Qt needs a value
  // above zero.
  qtFont.setPixelSize(font.PixelHeight);
  return qtFont;
}

TControl::TControl(TForm* owner, std::unique_ptr<QWidget> widget)
    : TComponent(owner), parent_(owner), widget_(std::move(widget)), font_(owner->Font()) {
  // Qt hides a widget when its parent changes, so show() has to come after this. The Qt parent
  // would also delete its children, so the control must be destroyed before the client widget.
  widget_->setParent(owner->ClientWidget());
  widget_->setFont(ToQFont(font_));
  widget_->show();
  owner->AddControl(this);
}

TControl::~TControl() {
  // The form drops its pointer while widget_ still exists; the members are destroyed only after
  // this body.
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int value) { widget_->move(value, widget_->y()); }
void TControl::SetTop(int value) { widget_->move(widget_->x(), value); }
void TControl::SetWidth(int value) { widget_->resize(value, widget_->height()); }
void TControl::SetHeight(int value) { widget_->resize(widget_->width(), value); }
void TControl::SetBounds(int left, int top, int width, int height) { widget_->setGeometry(left, top, width, height); }

// isVisibleTo, not isVisible: a control counts as visible before its form
// is shown, as the designer sees it.
bool TControl::Visible() const { return widget_->isVisibleTo(widget_->parentWidget()); }
void TControl::SetVisible(bool value) { widget_->setVisible(value); }
bool TControl::Enabled() const { return widget_->isEnabled(); }
void TControl::SetEnabled(bool value) { widget_->setEnabled(value); }

void TControl::SetTabOrder(int value) {
  tabOrder_ = value;
  // The order is stored first, then the form is told to update its cycle.
  parent_->UpdateTabOrder();
}

void TControl::SetFont(const TFont& font) {
  // The copy is what Font() returns; the widget holds only the converted QFont.
  font_ = font;
  widget_->setFont(ToQFont(font_));
}
