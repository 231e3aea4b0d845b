// The raster pass of the labeling and MergeLabels, its equivalence rule.
//
// Each non-white pixel of the inner region looks at its up, left, up-left
// and up-right neighbours, all met before it, and takes a neighbour's label,
// a merge of two of them, or a new one. Border cells hold 0 and still serve
// as neighbours, so label 0 spreads from the border; a neighbour of the
// class other above or to the left leaves the pixel unlabelled. Both are
// the program's behaviour and are kept as they are.
#include <charconv>
#include <cstdint>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "segmentation/LabelingSteps.h"
#include "segmentation/Segmentation.h"

std::int32_t MergeLabels(std::int32_t first, std::int32_t second, std::int32_t count) {
  if (first == second) return first;
  const std::int32_t lo = first < second ? first : second;
  const std::int32_t hi = first < second ? second : first;
  auto& map = Workspace.LabelMap;
  if (map[hi] == hi) {
    map[hi] = map[lo];
    return lo;
  }
  if (map[hi] == lo) return lo;
  const std::int32_t t = map[hi];
  // Never scan past the table, whatever count says.
  const std::int32_t end = count < MaxLabels ? count : MaxLabels;
  if (t < lo) {
    // lo stands for its own group here even if map[lo] points lower: the
    // groups of t and map[lo] stay apart, which can split a shape.
    for (std::int32_t i = 1; i < end; ++i) {
      if (map[i] == lo) map[i] = t;
    }
  } else {
    map[hi] = lo;
    for (std::int32_t i = 1; i < end; ++i) {
      if (map[i] == t) map[i] = lo;
    }
  }
  return lo;
}

namespace {

std::int32_t LabelAt(int x, int y) noexcept { return LabelCell(x, y); }

std::int32_t NewLabel() {
  // LabelMap and BoxTable end at MaxLabels - 1: a label beyond that would
  // be written past them, so the read stops here instead.
  if (Workspace.LabelCount >= MaxLabels) throw Exception(TextTooManyMarks);
  return Workspace.LabelCount++;
}

// The label of the non-white pixel (x, y), from the decision table. upRow
// and row are rows y-1 and y; x lies in 1 .. W-2, so every neighbour is
// inside the image.
std::int32_t DecideLabel(const std::uint32_t* upRow, const std::uint32_t* row, int x, int y) {
  const ColourClass up = ClassOf(upRow[x]);
  const ColourClass left = ClassOf(row[x - 1]);
  if (up == ColourClass::Other || left == ColourClass::Other) return 0;

  const ColourClass upLeft = ClassOf(upRow[x - 1]);
  const ColourClass upRight = ClassOf(upRow[x + 1]);
  const std::int32_t count = Workspace.LabelCount;
  const bool upInk = up == ColourClass::Black;
  const bool leftInk = left == ColourClass::Black;

  if (upInk && leftInk) return MergeLabels(LabelAt(x - 1, y), LabelAt(x, y - 1), count);
  if (upInk) {
    if (upLeft == ColourClass::Black && upRight == ColourClass::Black) {
      return MergeLabels(LabelAt(x + 1, y - 1), LabelAt(x - 1, y - 1), count);
    }
    return LabelAt(x, y - 1);
  }
  if (leftInk) {
    if (upRight == ColourClass::Black) return MergeLabels(LabelAt(x - 1, y), LabelAt(x + 1, y - 1), count);
    return LabelAt(x - 1, y);
  }
  // Up and left are white.
  if (upLeft == ColourClass::White && upRight == ColourClass::White) return NewLabel();
  if (upLeft == ColourClass::Black && upRight == ColourClass::White) return LabelAt(x - 1, y - 1);
  if (upLeft == ColourClass::White && upRight == ColourClass::Black) return LabelAt(x + 1, y - 1);
  // Both black, or at least one of them other: merged whatever they hold.
  return MergeLabels(LabelAt(x + 1, y - 1), LabelAt(x - 1, y - 1), count);
}

// "<y>  " from a stack buffer: the pass allocates nothing.
void ShowRowCounter(ReadProgress& progress, int y) {
  char text[16];
  char* end = std::to_chars(text, text + sizeof text - 2, y).ptr;
  *end++ = ' ';
  *end++ = ' ';
  progress.ShowRowCounter(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

void LabelInnerRegion(const TBitmap& image, ReadProgress& progress) {
  const int width = image.Width();
  const int height = image.Height();
  for (int y = 1; y <= height - 2; ++y) {
    progress.SetPosition(y);
    ShowRowCounter(progress, y);
    const std::uint32_t* upRow = image.Row(y - 1);
    const std::uint32_t* row = image.Row(y);
    for (int x = 1; x <= width - 2; ++x) {
      if (IsWhite(row[x])) continue;
      LabelCell(x, y) = static_cast<std::int16_t>(DecideLabel(upRow, row, x, y));
    }
  }
}
