// A fast walk over the labelled cells of one LabelGrid column, for the
// passes whose visiting order does not change their result. Most cells of
// a page are 0, so blocks of zero cells are skipped sixteen at a time.
#pragma once

#include <cstdint>
#include <cstring>

// BlockOfCellsIsZero(cells)
// Whether the 16 cells from cells[0] on all hold 0.
inline bool BlockOfCellsIsZero(const std::int16_t* cells) noexcept {
  std::uint64_t words[4];
  std::memcpy(words, cells, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// ForEachLabelledCell(column, first, last, visit)
// Calls visit(y, cell) for each cell column[y] != 0 with first <= y <= last,
// in increasing y; cell is a reference the visitor may rewrite.
template <class Visit>
inline void ForEachLabelledCell(std::int16_t* column, int first, int last, Visit&& visit) {
  constexpr int Block = 16;
  int y = first;
  while (y <= last) {
    if (last - y + 1 >= Block && BlockOfCellsIsZero(column + y)) {
      y += Block;
      continue;
    }
    const int blockEnd = last - y + 1 >= Block ? y + Block - 1 : last;
    for (; y <= blockEnd; ++y) {
      if (column[y] != 0) visit(y, column[y]);
    }
  }
}
