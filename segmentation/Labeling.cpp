// The raster pass of the labeling and MergeLabels, its equivalence rule
// (which the pass applies through LabelEquivalences, to the same effect).
//
// Each non-white pixel of the inner region looks at its up, left, up-left
// and up-right neighbours, all met before it, and takes a neighbour's label,
// a merge of two of them, or a new one. Border cells hold 0 and still serve
// as neighbours, so label 0 spreads from the border; a neighbour of the
// class other above or to the left leaves the pixel unlabelled. Both are
// the program's behaviour and are kept as they are.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "segmentation/LabelEquivalences.h"
#include "segmentation/LabelingSteps.h"
#include "segmentation/Segmentation.h"
#include "segmentation/WhiteSpans.h"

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

std::array<LabelFootprint, MaxLabels> LabelFootprints;

namespace {

// The pass merges labels here rather than in LabelMap, which gets the same
// entries when the pass ends.
LabelEquivalences Equivalences;

// A new label for the cell (x, y), which is its first cell.
std::int32_t NewLabel(int x, int y) {
  // LabelMap and BoxTable end at MaxLabels - 1: a label beyond that would
  // be written past them, so the read stops here instead.
  if (Workspace.LabelCount >= MaxLabels) throw Exception(TextTooManyMarks);
  LabelFootprint& footprint = LabelFootprints[static_cast<std::size_t>(Workspace.LabelCount)];
  footprint.FirstCell = y * LabelCells.Columns + x;
  footprint.Box.MinX = x;
  footprint.Box.MaxX = x;
  footprint.Box.MinY = y;
  footprint.Box.MaxY = y;
  Equivalences.AddLabel();
  return Workspace.LabelCount++;
}

// Two image rows side by side with the labels their cells hold. The labels
// are kept row by row as well as in the column-major grid, so that the
// neighbours' labels are read from contiguous memory.
struct RowPair {
  int Y;  // of the lower row
  const std::uint32_t* UpColours;
  const std::uint32_t* Colours;
  const std::int16_t* UpLabels;
  const std::int16_t* Labels;
};

// The label of the non-white pixel x of the lower row, from the decision
// table. x lies in 1 .. W-2, so every neighbour is inside the image.
std::int32_t DecideLabel(const RowPair& rows, int x) {
  const ColourClass up = ClassOf(rows.UpColours[x]);
  const ColourClass left = ClassOf(rows.Colours[x - 1]);
  if (up == ColourClass::Other || left == ColourClass::Other) return 0;

  const ColourClass upLeft = ClassOf(rows.UpColours[x - 1]);
  const ColourClass upRight = ClassOf(rows.UpColours[x + 1]);
  const std::int32_t labelUp = rows.UpLabels[x];
  const std::int32_t labelLeft = rows.Labels[x - 1];
  const std::int32_t labelUpLeft = rows.UpLabels[x - 1];
  const std::int32_t labelUpRight = rows.UpLabels[x + 1];
  const bool upInk = up == ColourClass::Black;
  const bool leftInk = left == ColourClass::Black;

  if (upInk && leftInk) return Equivalences.Merge(labelLeft, labelUp);
  if (upInk) {
    if (upLeft == ColourClass::Black && upRight == ColourClass::Black) {
      return Equivalences.Merge(labelUpRight, labelUpLeft);
    }
    return labelUp;
  }
  if (leftInk) {
    if (upRight == ColourClass::Black) return Equivalences.Merge(labelLeft, labelUpRight);
    return labelLeft;
  }
  // Up and left are white.
  if (upLeft == ColourClass::White && upRight == ColourClass::White) return NewLabel(x, rows.Y);
  if (upLeft == ColourClass::Black && upRight == ColourClass::White) return labelUpLeft;
  if (upLeft == ColourClass::White && upRight == ColourClass::Black) return labelUpRight;
  // Both black, or at least one of them other: merged whatever they hold.
  return Equivalences.Merge(labelUpRight, labelUpLeft);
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
  // The cells of rows y-1 and y, row-major; white and border cells hold 0,
  // like the grid cleared before the pass. Static and sized for the window's
  // pages from the start: the pass allocates nothing but for a wider page.
  static std::vector<std::int16_t> labelRows[2] = {std::vector<std::int16_t>(MaxImageSide),
                                                   std::vector<std::int16_t>(MaxImageSide)};
  if (labelRows[0].size() < static_cast<std::size_t>(width)) {
    for (auto& row : labelRows) row.resize(static_cast<std::size_t>(width));
  }
  std::fill(labelRows[0].begin(), labelRows[0].end(), std::int16_t{0});
  // Labels 1 .. LabelCount-1 are made by this pass, and their entries end in
  // LabelMap also when it stops with too many marks.
  Equivalences.Start();
  for (std::int32_t made = 1; made < Workspace.LabelCount; ++made) Equivalences.AddLabel();
  struct EntriesWriter {
    ~EntriesWriter() { Equivalences.WriteTo(Workspace.LabelMap); }
  } writer;
  std::int16_t* upLabels = labelRows[0].data();
  std::int16_t* labels = labelRows[1].data();

  for (int y = 1; y <= height - 2; ++y) {
    progress.SetPosition(y);
    ShowRowCounter(progress, y);
    const RowPair rows{y, image.Row(y - 1), image.Row(y), upLabels, labels};
    std::fill(labels, labels + width, std::int16_t{0});
    const int end = width - 1;
    for (int x = NextNonWhite(rows.Colours, 1, end); x < end; x = NextNonWhite(rows.Colours, x + 1, end)) {
      const auto label = static_cast<std::int16_t>(DecideLabel(rows, x));
      LabelCell(x, y) = label;
      labels[x] = label;
      if (label != 0) {
        // Rows come in order, so the lowest row so far is this one.
        ComponentBox& box = LabelFootprints[static_cast<std::size_t>(label)].Box;
        if (box.MinX > x) box.MinX = x;
        if (box.MaxX < x) box.MaxX = x;
        box.MaxY = y;
      }
    }
    std::swap(upLabels, labels);
  }
}
