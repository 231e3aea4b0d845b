// The ink grid: a mark's box cut into n x n equal cells and the share of
// each cell that ink covers, computed exactly in whole numbers so every
// machine gets the same bits.
//
// The box is stretched by n in both directions: pixel column x spans
// [n*x, n*x + n) and cell c spans [c*w, (c + 1)*w), so every overlap is a
// whole number. A cell's share is the sum over its ink pixels of the
// overlaps in x times those in y, over the cell's area w*h.
#pragma once

#include <cstdint>

// Largest grid side the reader knows: 8 x 8 cells.
inline constexpr int MaxGridSide = 8;

// InkGrid(ink, stride, width, height, side, shares): shares[row * side +
// column] for side x side cells over the width x height mark whose row y
// starts at ink + y * stride, nonzero for ink. width, height >= 1,
// stride >= width and 1 <= side <= MaxGridSide.
// Example: a 2 x 1 mark with ink only on the left, side 2: shares 1, 0
// (top row) and 1, 0 (bottom row).
void InkGrid(const std::uint8_t* ink, int stride, int width, int height, int side, float* shares);
