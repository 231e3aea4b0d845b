// BmpLayout: what the headers and the palette of a BMP file say, checked,
// in the form the pixel decoders need. Reading it is the first stage of
// DecodeBmp and touches no pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/BmpDecoder.h"

enum class BmpCompression : std::uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// One colour channel of a 16- or 32-bit pixel: a contiguous mask.
struct BmpChannel {
  std::uint32_t Mask = 0;  // 0: the channel is always 0
  int Shift = 0;           // position of the mask's lowest bit
  int Bits = 0;            // width of the mask
};

struct BmpLayout {
  int Width = 0;   // 1 .. MaxDecodedSide
  int Height = 0;  // 1 .. MaxDecodedSide, whatever the row order
  bool TopDown = false;
  int BitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
  BmpCompression Compression = BmpCompression::None;
  std::array<BmpChannel, 3> Channels{};  // red, green, blue; 16 and 32 bits
  std::vector<std::uint32_t> Palette;    // 0x00BBGGRR; 1, 4 and 8 bits
  std::uint64_t DataOffset = 0;          // where pixel data starts; may lie past the end
};

// ReadBmpLayout(data, size, limits)
// Checks the file header, the info header, the bit-field masks and the
// palette in file order, one check per field, and returns them. size > 0.
// The size is held to limits.
// Throws BmpError ("Stream read error" for a file cut short inside them,
// "Bitmap image is not valid" for a field we refuse).
BmpLayout ReadBmpLayout(const std::uint8_t* data, std::size_t size, const BmpLimits& limits = {});

// WidenChannel(pixel, channel)
// The channel's value scaled to 0..255 by bit replication, so that a full
// channel of any width becomes exactly 255: 5-bit v gives (v << 3) | (v >> 2).
inline std::uint32_t WidenChannel(std::uint32_t pixel, const BmpChannel& channel) noexcept {
  if (channel.Bits == 0) return 0;
  const std::uint32_t value = (pixel & channel.Mask) >> channel.Shift;
  if (channel.Bits >= 8) return value >> (channel.Bits - 8);
  std::uint32_t widened = value << (8 - channel.Bits);
  for (int filled = channel.Bits; filled < 8; filled *= 2) widened |= widened >> filled;
  return widened;
}
