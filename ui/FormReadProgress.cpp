/*
 * Keeps a read from being slowed by painting: each new position or row counter text is stored at
 * once but painted only when FrameTime has passed since that element's last frame. What was held
 * back stays marked stale, and the destructor paints it, so the bar and canvas must outlive this
 * object.
 */
#include "ui/FormReadProgress.h"

FormReadProgress::FormReadProgress(TProgressBar& bar, TCanvas& canvas, ClockFunction clock)
    : bar_(bar), canvas_(canvas), clock_(clock) {}

FormReadProgress::~FormReadProgress() {
  if (barShown_.Stale) PaintBar();
  if (counterShown_.Stale) PaintRowCounter();
}

// Range changes come a few times per read: painted at once, as before.
void FormReadProgress::SetMin(int value) {
  bar_.SetMin(value);
  barShown_.Stale = false;
}

void FormReadProgress::SetMax(int value) {
  bar_.SetMax(value);
  barShown_.Stale = false;
}

void FormReadProgress::SetPosition(int value) {
  bar_.SetPositionUnpainted(value);
  barShown_.Stale = true;
  if (FrameDue(barShown_)) PaintBar();
}

void FormReadProgress::ShowRowCounter(std::string_view text) {
  rowCounter_.assign(text);
  counterShown_.Stale = true;
  if (FrameDue(counterShown_)) PaintRowCounter();
}

// A true result also claims the frame, so the caller must paint. The first call is always due, and
// so is one exactly FrameTime after the last; the bar and the counter are timed separately.
bool FormReadProgress::FrameDue(Shown& shown) {
  const TimePoint now = clock_();
  if (shown.EverPainted && now - shown.PaintedAt < FrameTime) return false;
  shown.EverPainted = true;
  shown.PaintedAt = now;
  return true;
}

void FormReadProgress::PaintBar() {
  bar_.PaintNow();
  barShown_.Stale = false;
}

void FormReadProgress::PaintRowCounter() {
  canvas_.TextOut(RowCounterLeft, RowCounterTop, rowCounter_);
  counterShown_.Stale = false;
}
