// Skipping the white stretches of an image row. A page is mostly white, and
// testing eight pixels at once keeps the per-pixel branch for the ink.
#pragma once

#include <cstdint>

#include "core/Colour.h"

// NextNonWhite(colours, x, end)
// The first position p in x .. end-1 whose colour is not white, or end.
inline int NextNonWhite(const std::uint32_t* colours, int x, int end) noexcept {
  constexpr int Block = 8;
  while (end - x >= Block) {
    std::uint32_t differs = 0;
    for (int i = 0; i < Block; ++i) differs |= colours[x + i] ^ WhiteColour;
    if (differs != 0) break;
    x += Block;
  }
  while (x < end && IsWhite(colours[x])) ++x;
  return x;
}
