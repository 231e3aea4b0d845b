// Fast walks over the labelled cells of one LabelGrid column, for the
// passes whose visiting order does not change their result. Most cells of
// a page are 0, so blocks of zero cells are skipped sixteen at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/Workspace.h"

// WidenBox(box, x, runFirst, runLast)
// The inclusive bounds of box widened to the cells (x, runFirst .. runLast).
inline void WidenBox(ComponentBox& box, int x, int runFirst, int runLast) noexcept {
  if (box.MinX > x) box.MinX = x;
  if (box.MaxX < x) box.MaxX = x;
  if (box.MinY > runFirst) box.MinY = runFirst;
  if (box.MaxY < runLast) box.MaxY = runLast;
}

// BlockOfCellsIsZero(cells)
// Whether the 16 cells from cells[0] on all hold 0.
inline bool BlockOfCellsIsZero(const std::int16_t* cells) noexcept {
  std::uint64_t words[4];
  std::memcpy(words, cells, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// ForEachLabelRun(column, first, last, visit)
// Calls visit(runFirst, runLast, label) for runs of equal non-zero cells
// column[runFirst .. runLast] within first .. last; a run may be reported
// in pieces. Every non-zero cell lies in exactly one reported run.
template <class Visit>
inline void ForEachLabelRun(const std::int16_t* column, int first, int last, Visit&& visit) {
  constexpr int Block = 16;
  for (int y = first; y <= last; y += Block) {
    const int blockLast = last - y + 1 >= Block ? y + Block - 1 : last;
    if (blockLast - y + 1 == Block && BlockOfCellsIsZero(column + y)) continue;
    std::int16_t runLabel = 0;
    int runFirst = y;
    for (int i = y; i <= blockLast; ++i) {
      if (column[i] == runLabel) continue;
      if (runLabel != 0) visit(runFirst, i - 1, runLabel);
      runLabel = column[i];
      runFirst = i;
    }
    if (runLabel != 0) visit(runFirst, blockLast, runLabel);
  }
}

// MapCells(column, first, last, map)
// column[y] = map[column[y]] for first <= y <= last. map[0] must be 0: a
// block that holds any label is mapped whole, without a branch per cell.
template <class Map>
inline void MapCells(std::int16_t* column, int first, int last, const Map& map) {
  constexpr int Block = 16;
  int y = first;
  for (; last - y + 1 >= Block; y += Block) {
    if (BlockOfCellsIsZero(column + y)) continue;
    for (int i = y; i < y + Block; ++i) column[i] = static_cast<std::int16_t>(map[column[i]]);
  }
  for (; y <= last; ++y) column[y] = static_cast<std::int16_t>(map[column[y]]);
}
