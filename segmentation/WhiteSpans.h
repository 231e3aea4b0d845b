// Skipping the white stretches of an image row. A page is mostly white, and
// testing sixteen pixels at once keeps the per-pixel branch for the ink.
#pragma once

#include <cstdint>

#include "core/Colour.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// NextNonWhite(colours, x, end)
// The first position p in x .. end-1 whose colour is not white, or end.
inline int NextNonWhite(const std::uint32_t* colours, int x, int end) noexcept {
#if defined(__SSE2__)
  const __m128i white = _mm_set1_epi32(static_cast<int>(WhiteColour));
  while (end - x >= 16) {
    const auto* block = reinterpret_cast<const __m128i*>(colours + x);
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(block), white);
    const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(block + 1), white);
    const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(block + 2), white);
    const __m128i d = _mm_cmpeq_epi32(_mm_loadu_si128(block + 3), white);
    // One bit per pixel, set for white, in pixel order.
    const auto whiteBits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d))));
    if (whiteBits != 0xFFFFu) return x + __builtin_ctz(~whiteBits);
    x += 16;
  }
#else
  constexpr int Block = 8;
  while (end - x >= Block) {
    std::uint32_t differs = 0;
    for (int i = 0; i < Block; ++i) differs |= colours[x + i] ^ WhiteColour;
    if (differs != 0) break;
    x += Block;
  }
#endif
  while (x < end && IsWhite(colours[x])) ++x;
  return x;
}
