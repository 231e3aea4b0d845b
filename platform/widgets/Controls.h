// TControl: what every control on a form shares (position, size,
// visibility, enabled state, tab order, font), over one Qt widget that the
// control owns. TFont: a font given by its character height in pixels.
#pragma once

#include <memory>

#include "platform/widgets/Classes.h"

class QFont;
class QWidget;
class TForm;

// TFont
// The system's sans serif at PixelHeight pixels of character height (the
// designer's negative Height, without the sign).
struct TFont {
  int PixelHeight = 11;
};

// ToQFont(font)
// The Qt font for a TFont.
QFont ToQFont(const TFont& font);

class TControl : public TComponent {
 public:
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // Position in the form's client area and size, in pixels.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const;
  void SetVisible(bool value);
  bool Enabled() const;
  void SetEnabled(bool value);

  // TabOrder()
  // Place in the form's Tab key cycle, 0 first; hidden, disabled and
  // unfocusable controls are skipped by the cycle as the keyboard goes.
  int TabOrder() const noexcept { return tabOrder_; }
  void SetTabOrder(int value);

  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& font);

  // Handle()
  // The Qt widget, for the platform and for tests that act as the user.
  QWidget* Handle() const noexcept { return widget_.get(); }

 protected:
  // Takes ownership of widget, puts it on the form's client area and gives
  // it the form's font.
  TControl(TForm* owner, std::unique_ptr<QWidget> widget);

 private:
  TForm* parent_;
  std::unique_ptr<QWidget> widget_;
  TFont font_;
  int tabOrder_ = 0;
};
