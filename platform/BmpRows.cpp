#include "platform/BmpRows.h"

#include <bit>
#include <cstring>

#include "platform/BmpBytes.h"
#include "platform/BmpError.h"

static_assert(std::endian::native == std::endian::little, "the row routes load little-endian words");

namespace {

// No palette colour has a bit in the top byte, so a table entry with one
// marks an index the palette lacks; one OR over a row finds it.
constexpr std::uint32_t PastPalette = 0xFF000000u;

// Blue, green, red in memory (and a fourth byte that is dropped) to
// 0x00BBGGRR: reversing the bytes of the little-endian word and shifting
// right by one byte puts each channel in place.
inline std::uint32_t FromBgrWord(std::uint32_t word) { return __builtin_bswap32(word) >> 8; }

std::uint32_t FromBgr(const std::uint8_t* bgr) {
  return static_cast<std::uint32_t>(bgr[2]) | (static_cast<std::uint32_t>(bgr[1]) << 8) |
         (static_cast<std::uint32_t>(bgr[0]) << 16);
}

bool HasUsualMasks(const BmpLayout& layout) {
  return layout.Channels[0].Mask == 0x00FF0000u && layout.Channels[1].Mask == 0x0000FF00u &&
         layout.Channels[2].Mask == 0x000000FFu;
}

}  // namespace

BmpRowDecoder::BmpRowDecoder(const BmpLayout& layout) : layout_(layout) {
  const int bits = layout.BitsPerPixel;
  byteSwap_ = bits == 24 || (bits == 32 && HasUsualMasks(layout));
  if (bits > 8) return;
  const unsigned pixelsPerByte = 8u / static_cast<unsigned>(bits);
  const unsigned indexMask = (1u << bits) - 1u;
  paletteShort_ = layout.Palette.size() < (std::size_t{1} << bits);
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned i = 0; i < pixelsPerByte; ++i) {
      // The leftmost pixel sits in the highest bits of its byte.
      const unsigned index = (byte >> (8u - static_cast<unsigned>(bits) * (i + 1))) & indexMask;
      table_[byte * pixelsPerByte + i] = index < layout.Palette.size() ? layout.Palette[index] : PastPalette;
    }
  }
}

void BmpRowDecoder::Decode(const std::uint8_t* source, std::uint32_t* target) const {
  const int width = layout_.Width;
  if (layout_.BitsPerPixel <= 8) {
    DecodePalette(source, target);
  } else if (byteSwap_) {
    // A 24-bit pixel's word also holds the next pixel's first byte; the
    // last pixel is read byte by byte so that no load passes the row.
    const int step = layout_.BitsPerPixel / 8;
    const int lastWord = step == 4 ? width : width - 1;
    for (int x = 0; x < lastWord; ++x) {
      std::uint32_t word;
      std::memcpy(&word, source + step * x, sizeof word);
      target[x] = FromBgrWord(word);
    }
    if (lastWord < width) target[width - 1] = FromBgr(source + step * (width - 1));
  } else {
    DecodeChannels(source, target);
  }
}

namespace {

// Whole source bytes copy their PerByte pixels from the table in one fixed-
// size move; the pixels of a last, partly used byte are copied one by one.
template <int PerByte>
void CopyFromTable(const std::uint32_t* table, const std::uint8_t* source, int width, std::uint32_t* target) {
  const int wholeBytes = width / PerByte;
  for (int i = 0; i < wholeBytes; ++i)
    std::memcpy(target + i * PerByte, table + source[i] * PerByte, sizeof(std::uint32_t) * PerByte);
  const int rest = width - wholeBytes * PerByte;
  if (rest == 0) return;  // no partly used byte: do not read past the row
  const std::uint32_t* last = table + source[wholeBytes] * PerByte;
  for (int i = 0; i < rest; ++i) target[wholeBytes * PerByte + i] = last[i];
}

}  // namespace

void BmpRowDecoder::DecodePalette(const std::uint8_t* source, std::uint32_t* target) const {
  const int width = layout_.Width;
  switch (layout_.BitsPerPixel) {
    case 1: CopyFromTable<8>(table_.data(), source, width, target); break;
    case 4: CopyFromTable<2>(table_.data(), source, width, target); break;
    default:
      for (int x = 0; x < width; ++x) target[x] = table_[source[x]];
      break;
  }
  if (!paletteShort_) return;
  std::uint32_t marks = 0;
  for (int x = 0; x < width; ++x) marks |= target[x];
  if ((marks & PastPalette) != 0) ThrowInvalid("palette index past the palette");
}

void BmpRowDecoder::DecodeChannels(const std::uint8_t* source, std::uint32_t* target) const {
  const int width = layout_.Width;
  const auto& channels = layout_.Channels;
  const auto widen = [&channels](std::uint32_t pixel) {
    return WidenChannel(pixel, channels[0]) | (WidenChannel(pixel, channels[1]) << 8) |
           (WidenChannel(pixel, channels[2]) << 16);
  };
  if (layout_.BitsPerPixel == 16) {
    for (int x = 0; x < width; ++x) target[x] = widen(ReadU16(source + 2 * x));
  } else {
    for (int x = 0; x < width; ++x) target[x] = widen(ReadU32(source + 4 * x));
  }
}
