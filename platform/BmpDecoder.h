// Our own Windows BMP decoder: core and info headers (12, 40, 52, 56, 108 and
// 124 bytes), 1/4/8-bit palettes, 16/24/32-bit, bit fields, RLE4 and RLE8,
// bottom-up and top-down rows. No image library is involved: the format is
// small, and owning the checks is what keeps a hostile file harmless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/BmpError.h"
#include "platform/PixelBuffer.h"

// BmpColours: what the decode learnt of the image's colours on the way,
// for a reader that would otherwise look at every pixel to find out.
// BlackAndWhite: every pixel is 0x00FFFFFF or 0x00000000 (a palette of
// those two alone, or 16 to 32 bits a pixel that held nothing else);
// Other: some pixel is neither; Unknown: not looked at (a palette with other
// colours, whose pixels may still use only the two; RLE; an empty image).
enum class BmpColours : std::uint8_t { Unknown, BlackAndWhite, Other };

struct DecodedBmp {
  int Width = 0;
  int Height = 0;
  PixelBuffer Pixels;  // row-major, top row first, 0x00BBGGRR
  BmpColours Colours = BmpColours::Unknown;
};

// Limits that keep a hostile header from asking for absurd memory. They are
// for sanity only; the 2000 x 2000 rule belongs to the image selection.
inline constexpr int MaxDecodedSide = 32768;
inline constexpr std::int64_t MaxDecodedPixels = 64LL * 1024 * 1024;
// Real files put their pixels right after headers and palette (under 2 KiB);
// a larger offset is refused so that a file's useful part has a known bound.
inline constexpr std::uint32_t MaxBmpDataOffset = 1024 * 1024;
// The most bytes any file the decoder accepts can need: the largest data
// offset plus 4 bytes a pixel (no accepted row stride is wider than that).
inline constexpr std::uint64_t MaxBmpUsefulBytes =
    MaxBmpDataOffset + 4 * static_cast<std::uint64_t>(MaxDecodedPixels);

// BmpLimits: the size bounds a decode holds a header to; the window keeps
// the defaults above, the batch reader raises the pixel count to its page
// limit (10000 x 10000).
struct BmpLimits {
  int MaxSide = MaxDecodedSide;
  std::int64_t MaxPixels = MaxDecodedPixels;
};

// DecodeBmp(data, size, limits)
// Decodes a whole BMP file held in memory. Never reads outside [data,
// data + size) and never allocates more than the file can fill. Zero bytes
// decode to an empty 0 x 0 image. Throws BmpError: "Stream read error" when
// the file ends before its headers, palette or pixels are complete,
// "Bitmap image is not valid" for anything it does not accept.
// Example: a 5 x 3 24-bit file gives Width 5, Height 3 and 15 pixels.
DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size, const BmpLimits& limits = {});
