// TProgressBar: Min, Max and Position with the class library's range rule
// (kept by ProgressRange), shown as a bar without percentage text. Every
// setter's change is on screen before it returns, so a long computation that
// handles no window message still shows its progress; one that moves the bar
// faster than a display shows can move it unpainted and paint it at its pace.
#pragma once

#include "platform/ProgressRange.h"
#include "platform/widgets/Controls.h"

class TProgressBar : public TControl {
 public:
  // A 150 x 16 bar, Min 0, Max 100, Position 0.
  explicit TProgressBar(TForm* owner);

  int Min() const noexcept { return range_.Min(); }
  int Max() const noexcept { return range_.Max(); }
  int Position() const noexcept { return range_.Position(); }

  // SetMin(value), SetMax(value)
  // A Max below Min fails with "TProgressBar property out of range" and
  // changes nothing.
  void SetMin(int value);
  void SetMax(int value);
  // Any value: below Min shows an empty bar, above Max a full one.
  void SetPosition(int value);
  // The same without painting: Position changes, the screen waits for PaintNow.
  void SetPositionUnpainted(int value) noexcept { range_.SetPosition(value); }
  // Puts the bar as Min, Max and Position say on screen before returning.
  void PaintNow();

 private:

  ProgressRange range_{"TProgressBar"};
};
