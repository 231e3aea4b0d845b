// Reading order: a line pitch from the first two text lines of WorkImage,
// a key per component that grows line by line and, within a line, with the
// box centre, and a stable sort of BoxTable by that key.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "core/Colour.h"
#include "core/ExtendedMath.h"
#include "core/Limits.h"
#include "core/Workspace.h"
#include "segmentation/CurrentImage.h"
#include "segmentation/Segmentation.h"
#include "segmentation/WhiteSpans.h"

namespace {

// A row is white when all its pixels are; rows outside the image answer
// OutsideColour and are never white, which ends every downward search.
bool IsWhiteRow(const TBitmap& image, int y) {
  if (y < 0 || y >= image.Height()) return false;
  return NextNonWhite(image.Row(y), 0, image.Width()) == image.Width();
}

struct FirstLines {
  int Top;    // first non-white row
  int Pitch;  // first row of the second line minus Top
};

FirstLines FindFirstLines(const TBitmap& image) {
  const int height = image.Height();
  int y = 0;
  while (IsWhiteRow(image, y)) ++y;
  const int top = y;
  // End of the first line. Without a white row inside the image (a frame
  // down one side, or a line reaching the bottom) the search stops at the
  // last row and the second line is taken to start at H, as for one line.
  ++y;
  while (y < height && !IsWhiteRow(image, y)) ++y;
  if (y >= height) return {top, height - top};
  ++y;
  while (IsWhiteRow(image, y)) ++y;
  return {top, y - top};
}

}  // namespace

void AssignReadingOrder() {
  const TBitmap& image = CurrentWorkImage();
  const std::int32_t width = image.Width();
  const FirstLines lines = FindFirstLines(image);
  for (std::int32_t k = 1; k < Workspace.LabelCount; ++k) {
    ComponentBox& box = Workspace.BoxTable[k];
    const std::int32_t cx = (box.MinX + box.MaxX) / 2;
    const std::int32_t cy = (box.MinY + box.MaxY) / 2;
    const std::int32_t row = DivideWhole(cy - lines.Top, lines.Pitch);
    // OrderKey = trunc(1.5 * (W * row) + cx); W * row is an integer and
    // every value here is exact in the extended format.
    const std::int32_t lineStart = width * row;
    box.OrderKey = static_cast<std::int32_t>(Extended{1.5} * lineStart + cx);
  }
}

namespace {

// Merges the sorted runs from[lo, mid) and from[mid, hi) into to[lo, hi).
// On equal keys the left run's entry goes first, which keeps the sort stable.
void MergeRuns(const ComponentBox* from, ComponentBox* to, std::int32_t lo, std::int32_t mid, std::int32_t hi) {
  std::int32_t left = lo;
  std::int32_t right = mid;
  for (std::int32_t out = lo; out < hi; ++out) {
    const bool takeLeft = right >= hi || (left < mid && from[left].OrderKey <= from[right].OrderKey);
    to[out] = takeLeft ? from[left++] : from[right++];
  }
}

}  // namespace

void SortComponents() {
  // A bottom-up merge sort: the order of a bubble sort that swaps only on a
  // strictly greater key (stable by key) in n log n, through a static spare
  // table so that the read still allocates nothing.
  static std::array<ComponentBox, MaxLabels> spare;
  const std::int32_t count = Workspace.LabelCount - 1;  // entries 1 .. count
  ComponentBox* from = Workspace.BoxTable.data() + 1;
  ComponentBox* to = spare.data();
  for (std::int32_t run = 1; run < count; run *= 2) {
    for (std::int32_t lo = 0; lo < count; lo += 2 * run) {
      const std::int32_t mid = std::min(lo + run, count);
      const std::int32_t hi = std::min(lo + 2 * run, count);
      MergeRuns(from, to, lo, mid, hi);
    }
    std::swap(from, to);
  }
  if (from != Workspace.BoxTable.data() + 1) std::copy(from, from + count, Workspace.BoxTable.data() + 1);
}
