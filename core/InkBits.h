// A 1-bit page as the refined labeling reads it, shared by the decoding
// side that makes it and the labeling that reads it.
#pragma once

#include <cstddef>
#include <cstdint>

// A 1-bit page as rows of 32-bit words, the leftmost pixel in a word's
// highest bit, 1 = ink; bits past Width are ignored. Words stays the
// owner's: 1/8 byte a pixel instead of the bitmap's 4.
struct InkBits {
  int Width = 0;
  int Height = 0;
  std::size_t WordsPerRow = 0;
  const std::uint32_t* Words = nullptr;
  const std::uint32_t* Row(int y) const noexcept { return Words + static_cast<std::size_t>(y) * WordsPerRow; }
};
