// Tiny images for the recognition tests, drawn from rows of characters:
// '#' black, 'g' an almost-white grey (0x00FEFEFE), 'r' pure red, anything
// else white. Placed at (left, top) on a white bitmap of the given size.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

inline std::uint32_t ColourOf(char c) {
  switch (c) {
    case '#': return 0x00000000u;
    case 'g': return 0x00FEFEFEu;
    case 'r': return 0x000000FFu;
    default: return 0x00FFFFFFu;
  }
}

inline std::unique_ptr<TBitmap> Draw(int width, int height, const std::vector<std::string>& rows, int left = 0,
                                     int top = 0) {
  auto image = std::make_unique<TBitmap>();
  image->SetSize(width, height);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      image->SetPixel(left + static_cast<int>(x), top + static_cast<int>(y), ColourOf(rows[y][x]));
    }
  }
  return image;
}

inline std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
