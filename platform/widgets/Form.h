// TForm: a top-level window with a caption, a client area carrying the
// controls, a paint event and a canvas. It owns its controls and dialogs.
#pragma once

#include <QMargins>
#include <memory>
#include <optional>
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
  // The outer rectangle, frame included, in screen pixels. Setting them
  // places the outer edge and gives the client area what the frame leaves.
  // The frame is asked for before the window is first shown; where nobody
  // can tell it then, Show() corrects position and client size as soon as
  // the window is up and runs OnResize.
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

  void SetBorderStyle(TFormBorderStyle style);

  // The font new controls start with and that the canvas writes in.
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& font);

  // Show()
  // Makes the window visible and brings it to the front, with the keyboard
  // focus shown from the start.
  void Show();
  bool Visible() const;

  // Runs whenever part of the client area is painted; draws with Canvas.
  TNotifyEvent OnPaint;
  // Runs when Show() had to change the client size because the frame became
  // known only once the window was up, so the controls can be laid out again.
  TNotifyEvent OnResize;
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
  bool Created() const;
  void ApplyGeometry();
  QMargins Frame() const;
  void CorrectForFrameKnownLate();

  std::unique_ptr<QWidget> window_;
  std::vector<TControl*> controls_;          // owned; in creation order
  std::vector<TComponent*> otherComponents_; // owned; dialogs
  TFormBorderStyle borderStyle_ = bsSizeable;
  TFont font_;
  // The outer rectangle as set; unset parts stay as the window has them.
  std::optional<int> outerLeft_, outerTop_, outerWidth_, outerHeight_;
  // The window manager's frame, once known.
  std::optional<QMargins> frame_;
};
