// ProgressRange: Min, Max and Position of a progress display, with the class
// library's range rule. Both the window's progress bar and the headless
// reader keep their numbers here, so a read fails the same way in both.
#pragma once

#include <string>

class ProgressRange {
 public:
  // className fills "%s property out of range" ("TProgressBar").
  explicit ProgressRange(std::string className = "TProgressBar") : className_(std::move(className)) {}

  int Min() const noexcept { return min_; }
  int Max() const noexcept { return max_; }
  int Position() const noexcept { return position_; }

  // A Max below Min is refused with "<class> property out of range"; the
  // range is then unchanged.
  void SetMin(int value);
  void SetMax(int value);
  // Not checked: a position outside the range shows as an empty or full bar.
  void SetPosition(int value) noexcept { position_ = value; }

 private:
  void SetRange(int min, int max);

  std::string className_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};
