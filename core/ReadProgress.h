// ReadProgress: all a read may say to whoever runs it while it runs: the
// progress range and position, and the row counter text. The window shows
// them on its progress bar and canvas; the batch reader only keeps the
// numbers. Both follow the same range rule (ProgressRange).
#pragma once

#include <string>
#include <string_view>

#include "platform/ProgressRange.h"

class ReadProgress {
 public:
  virtual ~ReadProgress() = default;

  // A Max below Min fails with "TProgressBar property out of range".
  virtual void SetMin(int value) = 0;
  virtual void SetMax(int value) = 0;
  virtual void SetPosition(int value) = 0;
  // Called once per labelled row with "<y>  ".
  virtual void ShowRowCounter(std::string_view text) = 0;
};

// The batch reader's and the tests' progress: numbers only, no window.
class HeadlessProgress final : public ReadProgress {
 public:
  void SetMin(int value) override { range_.SetMin(value); }
  void SetMax(int value) override { range_.SetMax(value); }
  void SetPosition(int value) override { range_.SetPosition(value); }
  void ShowRowCounter(std::string_view text) override { lastRowCounter_ = text; }

  const ProgressRange& Range() const noexcept { return range_; }
  const std::string& LastRowCounter() const noexcept { return lastRowCounter_; }

 private:
  ProgressRange range_;
  std::string lastRowCounter_;  // short: fits the small-string buffer
};
