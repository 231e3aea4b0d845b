// Uncompressed BMP rows into 0x00BBGGRR pixels. The common depths take a
// route close to a memory copy: palette images go through a table made once
// per image (a whole source byte at a time), 24- and 32-bit pixels are one
// load, a byte swap and a shift each, and rows are stored past the cache. Rarer layouts (16 bits, unusual bit
// field masks) widen channel by channel.
#pragma once

#include <array>
#include <cstdint>

#include "platform/BmpLayout.h"

class BmpRowDecoder {
 public:
  explicit BmpRowDecoder(const BmpLayout& layout);
  ~BmpRowDecoder();  // orders the rows' cache-bypassing stores before any later load
  BmpRowDecoder(const BmpRowDecoder&) = delete;
  BmpRowDecoder& operator=(const BmpRowDecoder&) = delete;

  // Decode(source, target)
  // One row of layout.Width pixels from source, which holds the whole row.
  // A palette index past the palette is "Bitmap image is not valid"; the
  // row's pixels are then left half written. Returns true when the row is
  // known to hold only black (0) and white (0x00FFFFFF): every pixel looked
  // at on the way, or a palette of those two colours alone.
  bool Decode(const std::uint8_t* source, std::uint32_t* target) const;

  // ImageColours(everyRowBlackAndWhite)
  // The image's BmpColours, given whether Decode returned true for every row.
  BmpColours ImageColours(bool everyRowBlackAndWhite) const;

 private:
  void DecodePalette(const std::uint8_t* source, std::uint32_t* target) const;
  bool DecodeChannels(const std::uint8_t* source, std::uint32_t* target) const;

  const BmpLayout& layout_;
  bool byteSwap_ = false;      // 24 bits, or 32 bits with the usual masks
  bool paletteShort_ = false;  // some index of the depth lies past the palette
  bool paletteBlackAndWhite_ = false;  // every palette entry black or white
  // Palette depths: for each source byte value, the pixels it holds
  // (8, 2 or 1 of them), PastPalette where an index has no entry.
  alignas(16) std::array<std::uint32_t, 256 * 8> table_{};
};
