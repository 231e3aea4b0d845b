// TScreen and the global Screen: the size of the screen the window is laid
// out for.
#pragma once

#include <optional>

class ScopedScreenSize;

class TScreen {
 public:
  // Width(), Height()
  // The primary screen's size in pixels; 0 before Application->Initialize().
  int Width() const;
  int Height() const;

 private:
  friend class ScopedScreenSize;
  void OverrideSize(int width, int height) { override_ = Size{width, height}; }
  void ClearOverride() { override_.reset(); }

  struct Size {
    int Width;
    int Height;
  };
  std::optional<Size> override_;
};

extern TScreen* const Screen;
