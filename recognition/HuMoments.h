// Hu's seven moment invariants of a rectangular scan window of a bitmap: the
// one routine behind ComputeComponentFeatures and ComputeTemplateFeatures.
#pragma once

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
