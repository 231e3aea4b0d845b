// The refined reading's marks: every 8-connected group of non-white pixels
// of a page, found whole from the rows' runs of ink joined by union-find.
// Nothing has a fixed size: the tables grow with the runs the page holds,
// so a page of any number of marks is labelled, and memory follows the ink
// rather than the page. The window's labeling is separate and unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/InkBits.h"
#include "core/PageBox.h"
#include "platform/Bitmap.h"

// One row's stretch of ink, X0 .. X1 inclusive.
struct InkRun {
  std::int32_t Y;
  std::int32_t X0;
  std::int32_t X1;
};

struct InkMarks {
  int Width = 0;
  int Height = 0;
  // Runs grouped by mark, each mark's in raster order: mark m owns
  // Runs[FirstRun[m] .. FirstRun[m + 1]).
  std::vector<InkRun> Runs;
  std::vector<std::uint32_t> FirstRun;  // MarkCount() + 1 entries
  std::vector<PageBox> Boxes;           // per mark
  std::vector<std::int64_t> InkCount;   // pixels per mark

  std::size_t MarkCount() const noexcept { return Boxes.size(); }
};

// LabelInkRuns(image)
// Every 8-connected group of pixels whose colour is not exactly white, the
// border included, numbered in the raster order of their first pixel (top
// row first, then left). Memory: 12 bytes per run kept, plus 20 per run
// while labelling and 36 per mark. Example: a page with a plus sign and a
// dot below it gives two marks, the plus first.
InkMarks LabelInkRuns(const TBitmap& image);

// LabelInkRuns(page)
// The same marks, runs and order as LabelInkRuns(image) for an image whose
// not-white pixels are page's set bits.
InkMarks LabelInkRuns(const InkBits& page);

// CountInkRuns(page), CountInkRuns(image)
// The runs of ink LabelInkRuns would find, counted without keeping any: the
// labeling's memory (about 32 bytes a run) known before it is spent.
// Example: a 1 px checkerboard of 4 x 4 has 8 runs.
std::uint64_t CountInkRuns(const InkBits& page);
std::uint64_t CountInkRuns(const TBitmap& image);
