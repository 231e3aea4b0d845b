// Hu's seven moment invariants of a rectangular scan window of a bitmap: the
// one routine behind ComputeComponentFeatures and ComputeTemplateFeatures.
#pragma once

#include <cstdint>

#include "core/Workspace.h"
#include "platform/Bitmap.h"

// Inclusive bounds of the positions a computation visits, scanned row by row
// from Top and, within a row, from Left to the right.
struct ScanWindow {
  int Left;
  int Top;
  int Right;
  int Bottom;
};

// ComputeWindowInvariants(image, window, features)
// Every position of the window whose colour is not exactly white counts as
// foreground, the 0xFFFFFFFF answer outside the bitmap included. Writes
// phi1..phi7 into slots 1..7 of features and nothing else; slot 0 is left
// alone. A window without foreground (n = 0) fails at the centroid with
// "Invalid floating point operation" and writes no slot.
// Example: a single foreground position gives phi1..phi7 = 0.
void ComputeWindowInvariants(const TBitmap& image, const ScanWindow& window, HuFeatures& features);

// ComputeWindowInvariantsExtended(image, window, features)
// The same contract, every sum taken position by position in Extended: the
// plain route that ComputeWindowInvariants must match in every bit and
// every error. For tests and the differential fuzz target.
void ComputeWindowInvariantsExtended(const TBitmap& image, const ScanWindow& window, HuFeatures& features);

// What one ComputeWindowInvariants call did, for the tests that prove the
// fast sums and their halfway redo are really exercised.
struct HuFastPathReport {
  bool FastPathTaken = false;     // the window was in the fast sums' range
  std::int64_t HalfwayRedos = 0;  // central-sum steps redone in Extended
};

// ComputeWindowInvariants(image, window, features, report)
// As above, and adds to report what the call did.
void ComputeWindowInvariants(const TBitmap& image, const ScanWindow& window, HuFeatures& features,
                             HuFastPathReport& report);
