// The few base types every window class shares: TObject (the sender of an
// event), TComponent (something an owner destroys), TNotifyEvent (a handler
// bound to an object) and TRect (a rectangle by its edges).
#pragma once

#include <functional>

class TObject {
 public:
  virtual ~TObject() = default;
};

// TComponent
// An object that may own others; the owner is recorded, ownership itself is
// kept by the concrete classes (TForm owns its controls, TApplication its forms).
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner = nullptr) : owner_(owner) {}
  TComponent* Owner() const noexcept { return owner_; }

 private:
  TComponent* owner_;
};

// TNotifyEvent
// A handler that receives the object that raised the event. Empty means
// nothing runs.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// TRect
// Left and Top are inside, Right and Bottom just outside, as in Rect(0, 0,
// 10, 10) for a 10 x 10 area.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const noexcept { return Right - Left; }
  int Height() const noexcept { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
