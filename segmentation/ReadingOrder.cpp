// Reading order: a line pitch from the first two text lines of WorkImage,
// a key per component that grows line by line and, within a line, with the
// box centre, and a stable bubble sort of BoxTable by that key.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/Colour.h"
#include "core/ExtendedMath.h"
#include "core/Workspace.h"
#include "segmentation/CurrentImage.h"
#include "segmentation/Segmentation.h"

namespace {

// A row is white when all its pixels are; rows outside the image answer
// OutsideColour and are never white, which ends every downward search.
bool IsWhiteRow(const TBitmap& image, int y) {
  if (y < 0 || y >= image.Height()) return false;
  const std::uint32_t* row = image.Row(y);
  return std::all_of(row, row + image.Width(), IsWhite);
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

void SortComponents() {
  auto& table = Workspace.BoxTable;
  const std::int32_t count = Workspace.LabelCount;
  // Every pass runs, no early exit; swapping only on a strictly greater key
  // keeps equal keys in component order.
  for (std::int32_t pass = 0; pass < count; ++pass) {
    for (std::int32_t k = 1; k <= count - 2 - pass; ++k) {
      if (table[k].OrderKey > table[k + 1].OrderKey) std::swap(table[k], table[k + 1]);
    }
  }
}
