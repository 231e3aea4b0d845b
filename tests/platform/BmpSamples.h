// The sample images the BMP tests write in every variant, with their
// colours named, and the palettes that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/platform/BmpTestWriter.h"

namespace bmp_samples {

inline constexpr std::uint32_t K = 0x00000000;  // black
inline constexpr std::uint32_t W = 0x00FFFFFF;  // white
inline constexpr std::uint32_t R = 0x000000FF;  // red: lowest byte
inline constexpr std::uint32_t G = 0x0000FF00;
inline constexpr std::uint32_t B = 0x00FF0000;
inline constexpr std::uint32_t Y = 0x0000FFFF;  // red + green
inline constexpr std::uint32_t C = 0x00FFFF00;  // green + blue
inline constexpr std::uint32_t M = 0x00FF00FF;  // red + blue

// 5 x 3: odd width so every depth pads its rows; an all-white bottom row,
// which the RLE writer skips with a bare end of line.
inline TestImage ColourImage() {
  return {5, 3, {K, W, R, R, R,
                 G, B, Y, C, M,
                 W, W, W, W, W}};
}

// The same size in black and white only, for 1 bit a pixel.
inline TestImage MonoImage() {
  return {5, 3, {K, W, K, W, W,
                 W, K, W, K, K,
                 K, K, W, W, K}};
}

// Entry 0 is white, so pixels an RLE stream skips come out white.
inline std::vector<std::uint32_t> ColourPalette() { return {W, K, R, G, B, Y, C, M}; }

// The colour palette followed by distinct unused entries up to `entries`.
inline std::vector<std::uint32_t> PaddedPalette(std::size_t entries) {
  std::vector<std::uint32_t> palette = ColourPalette();
  for (std::uint32_t i = 0; palette.size() < entries; ++i) palette.push_back(0x00102030u + i);
  return palette;
}

}  // namespace bmp_samples
