// TForm: a top-level window with a caption, a client area carrying the
// controls, a paint event and a canvas. It owns its controls and dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Classes.h"
#include "platform/widgets/Controls.h"

class QWidget;

enum TFormBorderStyle {
  bsSizeable,  // the default: a frame the user may resize
  bsDialog,    // fixed size; caption, system menu and close button only
};

class TForm : public TComponent {
 public:
  // Registers with the application (the first form becomes the main form).
  // The window stays hidden until Show().
  explicit TForm(TComponent* owner);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Left(), Top(), Width(), Height()
  // The outer rectangle, frame included, in screen pixels. Setting Width or
  // Height keeps the outer size and gives the client area what the frame
  // leaves; where the window system tells the frame only once the window is
  // up, the client area takes the whole size until then.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);

  // ClientWidth(), ClientHeight()
  // The inside of the frame, as the window has it now.
  int ClientWidth() const;
  int ClientHeight() const;

  std::string Caption() const;
  void SetCaption(const std::string& text);

  TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);

  // The font new controls start with and that the canvas writes in.
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& font);

  // Show()
  // Makes the window visible and brings it to the front.
  void Show();
  bool Visible() const;

  // Runs whenever part of the client area is painted; draws with Canvas.
  TNotifyEvent OnPaint;
  // Drawing on the client area, during OnPaint or at any other time.
  TCanvas* const Canvas;

  // Handle()
  // The Qt window, for the platform and for tests acting as the user.
  QWidget* Handle() const noexcept { return window_.get(); }
  QWidget* ClientWidget() const noexcept { return window_.get(); }

  // For the controls and dialogs of this form: ownership and tab order.
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  void AddComponent(TComponent* component);
  void UpdateTabOrder();

 private:
  void ApplySize();

  std::unique_ptr<QWidget> window_;
  std::vector<TControl*> controls_;          // owned; in creation order
  std::vector<TComponent*> otherComponents_; // owned; dialogs
  TFormBorderStyle borderStyle_ = bsSizeable;
  TFont font_;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
};
