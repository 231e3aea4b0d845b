// FormReadProgress: a read's progress shown on the main window, on its
// progress bar and, for the row counter, on its canvas at (1000, 0).
//
// The numbers change on every call, but the screen is painted at the
// display's pace: the bar and the counter each when a frame time has passed
// since they were last painted, and both once more when the read ends (the
// object goes), so what stays on screen is the last row's. A read handles
// no window message, so each paint goes out at once; painting every one of
// 2000 rows made the window's read many times slower than the read itself.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/ReadProgress.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ProgressBar.h"

class FormReadProgress final : public ReadProgress {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using ClockFunction = TimePoint (*)();

  // clock: where the time comes from (tests step their own).
  FormReadProgress(TProgressBar& bar, TCanvas& canvas, ClockFunction clock = &std::chrono::steady_clock::now);
  // Paints what changed since the last paint, also when the read failed.
  ~FormReadProgress() override;
  FormReadProgress(const FormReadProgress&) = delete;
  FormReadProgress& operator=(const FormReadProgress&) = delete;

  void SetMin(int value) override;
  void SetMax(int value) override;
  void SetPosition(int value) override;
  // Written over the previous row's text.
  void ShowRowCounter(std::string_view text) override;

  static constexpr int RowCounterLeft = 1000;
  static constexpr int RowCounterTop = 0;
  // About one frame of a 60 Hz display.
  static constexpr std::chrono::milliseconds FrameTime{16};

 private:
  // One thing on screen: whether it changed since it was last painted, and when that was.
  struct Shown {
    bool Stale = false;
    bool EverPainted = false;
    TimePoint PaintedAt{};
  };
  bool FrameDue(Shown& shown);
  void PaintBar();
  void PaintRowCounter();

  TProgressBar& bar_;
  TCanvas& canvas_;
  ClockFunction clock_;
  Shown barShown_;
  Shown counterShown_;
  std::string rowCounter_;  // short: fits the small-string buffer
};
