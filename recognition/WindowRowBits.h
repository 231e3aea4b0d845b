// ForegroundBits: up to 64 positions of one bitmap row as a bit mask, so the
// moment sums can skip white runs a chunk at a time and visit only ink.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "core/Colour.h"
#include "platform/Bitmap.h"

// ForegroundBits(image, y, x0, count)
// Bit i is set when (x0 + i, y) is foreground: its colour is not exactly
// white. 1 <= count <= 64. A chunk inside the bitmap is read straight from
// the row, four pixels per compare; a chunk that reaches outside goes
// through Pixel(), whose 0xFFFFFFFF answer there counts as foreground.
// Example: a row "#..#" read from x0 = 0 with count 4 gives 0b1001.
inline std::uint64_t ForegroundBits(const TBitmap& image, int y, int x0, int count) {
  const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
  const bool inside = y >= 0 && y < image.Height() && x0 >= 0 && x0 <= image.Width() - count;
  std::uint64_t white = 0;
  if (inside) {
    const std::uint32_t* pixels = image.Row(y) + x0;
    const __m128i whites = _mm_set1_epi32(static_cast<int>(WhiteColour));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
      const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, whites)));
      white |= static_cast<std::uint64_t>(equal) << i;
    }
    for (; i < count; ++i) white |= static_cast<std::uint64_t>(pixels[i] == WhiteColour) << i;
  } else {
    for (int i = 0; i < count; ++i) white |= static_cast<std::uint64_t>(image.Pixel(x0 + i, y) == WhiteColour) << i;
  }
  return ~white & all;
}

// PrefetchRow(image, y, left, right)
// Asks for row y's positions left..right ahead of their first read; rows
// of a small window lie a whole image row apart, which the hardware does
// not guess early enough. Nothing for a row outside the bitmap.
inline void PrefetchRow(const TBitmap& image, int y, int left, int right) {
  if (y < 0 || y >= image.Height()) return;
  const int first = std::max(left, 0), last = std::min(right, image.Width() - 1);
  const std::uint32_t* row = image.Row(y);
  for (int x = first; x <= last; x += 16) _mm_prefetch(reinterpret_cast<const char*>(row + x), _MM_HINT_T0);
  if (first <= last) _mm_prefetch(reinterpret_cast<const char*>(row + last), _MM_HINT_T0);
}
