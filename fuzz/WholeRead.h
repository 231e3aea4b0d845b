// One whole read from raw file bytes, as the window does it: decode into
// WorkImage, label, box, order, classify. Shared by the libFuzzer target
// read_fuzzer and the replay of its seed corpus in the normal test run.
// Expects the templates loaded (LoadTemplatesFrom).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Limits.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"

struct WholeReadOutcome {
  std::string Error;  // the message of the error that ended the read, or ""
  std::string Text;   // ResultText when the read ran to the end
};

// ReadBytesWholly(data, size)
// Any outcome but a crash or a sanitizer report is correct, provided the
// workspace keeps its own rules: LabelCount within the tables and a text
// of capital letters and spaces only. A broken rule aborts.
inline WholeReadOutcome ReadBytesWholly(const std::uint8_t* data, std::size_t size) {
  WholeReadOutcome outcome;
  HeadlessProgress progress;
  try {
    Workspace.WorkImage->LoadFromBytes(data, size);
    SegmentWorkImage(progress);
    if (Workspace.LabelCount < 2 || Workspace.LabelCount > MaxLabels) std::abort();
    ClassifyComponents(progress);
  } catch (const Exception& error) {
    outcome.Error = error.Message();
    return outcome;
  }
  for (const char c : Workspace.ResultText) {
    if (c != ' ' && (c < 'A' || c > 'Z')) std::abort();
  }
  outcome.Text = Workspace.ResultText;
  return outcome;
}
