// FormReadProgress: a read's progress shown on the main window, on its
// progress bar and, for the row counter, on its canvas at (1000, 0).
#pragma once

#include <string_view>

#include "core/ReadProgress.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ProgressBar.h"

class FormReadProgress final : public ReadProgress {
 public:
  FormReadProgress(TProgressBar& bar, TCanvas& canvas) : bar_(bar), canvas_(canvas) {}

  void SetMin(int value) override { bar_.SetMin(value); }
  void SetMax(int value) override { bar_.SetMax(value); }
  void SetPosition(int value) override { bar_.SetPosition(value); }
  // Written over the previous row's text, on screen at once.
  void ShowRowCounter(std::string_view text) override { canvas_.TextOut(RowCounterLeft, RowCounterTop, text); }

  static constexpr int RowCounterLeft = 1000;
  static constexpr int RowCounterTop = 0;

 private:
  TProgressBar& bar_;
  TCanvas& canvas_;
};
