// TProgressBar: Min, Max and Position with the class library's range rule
// (kept by ProgressRange), shown as a bar without percentage text. Every
// change is on screen before the setter returns, so a long computation that
// handles no window message still shows its progress.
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

 private:
  void ShowNow();

  ProgressRange range_{"TProgressBar"};
};
