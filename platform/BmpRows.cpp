#include "platform/BmpRows.h"

#include <emmintrin.h>
#include <tmmintrin.h>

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

// A decoded page is larger than the caches and is written once: stores that
// bypass the cache spare the memory the read of each line before its write.
// They need 16-byte aligned targets; the destructor's fence orders them.
// Whether a 0x00BBGGRR pixel is exactly white or exactly black.
inline bool IsBlackOrWhite(std::uint32_t pixel) { return pixel == 0 || pixel == 0x00FFFFFFu; }

bool IsStreamAligned(const std::uint32_t* at) { return (reinterpret_cast<std::uintptr_t>(at) & 15u) == 0; }

void StreamFour(std::uint32_t* at, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3) {
  _mm_stream_si128(reinterpret_cast<__m128i*>(at),
                   _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0)));
}

// Pixels of `step` bytes (3 or 4), blue first. A 24-bit pixel's word also
// holds the next pixel's first byte, so the last pixel of a 24-bit row is
// read byte by byte and no load passes the row. Returns whether every
// pixel was black or white.
bool DecodeBgrWords(const std::uint8_t* source, int step, int width, std::uint32_t* target) {
  const auto pixel = [source, step](int x) {
    std::uint32_t word;
    std::memcpy(&word, source + step * x, sizeof word);
    return FromBgrWord(word);
  };
  bool blackAndWhite = true;
  const auto store = [&blackAndWhite](std::uint32_t* at, std::uint32_t value) {
    blackAndWhite &= IsBlackOrWhite(value);
    *at = value;
  };
  const int lastWord = step == 4 ? width : width - 1;
  int x = 0;
  for (; x < lastWord && !IsStreamAligned(target + x); ++x) store(target + x, pixel(x));
  for (; x + 4 <= lastWord; x += 4) {
    const std::uint32_t p0 = pixel(x), p1 = pixel(x + 1), p2 = pixel(x + 2), p3 = pixel(x + 3);
    blackAndWhite &= IsBlackOrWhite(p0) && IsBlackOrWhite(p1) && IsBlackOrWhite(p2) && IsBlackOrWhite(p3);
    StreamFour(target + x, p0, p1, p2, p3);
  }
  for (; x < lastWord; ++x) store(target + x, pixel(x));
  if (lastWord < width) store(target + width - 1, FromBgr(source + step * (width - 1)));
  return blackAndWhite;
}

// The same with one byte shuffle per four pixels, on processors that have
// it: sixteen source bytes in, four 0x00BBGGRR pixels out. Loads stop where
// fewer than sixteen bytes of the row remain; the tail goes the word route.
// Returns whether every pixel was black or white.
__attribute__((target("ssse3"))) bool DecodeBgrShuffled(const std::uint8_t* source, int step, int width,
                                                        std::uint32_t* target) {
  const __m128i order = step == 3 ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                  : _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  bool blackAndWhite = true;
  int x = 0;
  for (; x < width && !IsStreamAligned(target + x); ++x) {
    target[x] = FromBgr(source + step * x);
    blackAndWhite &= IsBlackOrWhite(target[x]);
  }
  // Each lane all ones while every pixel so far was black or white.
  const __m128i black = _mm_setzero_si128(), white = _mm_set1_epi32(0x00FFFFFF);
  __m128i eachBlackOrWhite = _mm_set1_epi32(-1);
  // Four pixels at x need bytes step*x .. step*x + 15 inside the row's step*width.
  for (; x + 4 <= width && step * x + 16 <= step * width; x += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + step * x));
    const __m128i pixels = _mm_shuffle_epi8(bytes, order);
    eachBlackOrWhite = _mm_and_si128(eachBlackOrWhite, _mm_or_si128(_mm_cmpeq_epi32(pixels, black),
                                                                    _mm_cmpeq_epi32(pixels, white)));
    _mm_stream_si128(reinterpret_cast<__m128i*>(target + x), pixels);
  }
  blackAndWhite &= _mm_movemask_epi8(eachBlackOrWhite) == 0xFFFF;
  return DecodeBgrWords(source + step * x, step, width - x, target + x) && blackAndWhite;
}

bool HasShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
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
  paletteBlackAndWhite_ = true;
  for (const std::uint32_t colour : layout.Palette) paletteBlackAndWhite_ &= IsBlackOrWhite(colour);
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned i = 0; i < pixelsPerByte; ++i) {
      // The leftmost pixel sits in the highest bits of its byte.
      const unsigned index = (byte >> (8u - static_cast<unsigned>(bits) * (i + 1))) & indexMask;
      table_[byte * pixelsPerByte + i] = index < layout.Palette.size() ? layout.Palette[index] : PastPalette;
    }
  }
}

BmpRowDecoder::~BmpRowDecoder() { _mm_sfence(); }

bool BmpRowDecoder::Decode(const std::uint8_t* source, std::uint32_t* target) const {
  const int width = layout_.Width;
  if (layout_.BitsPerPixel <= 8) {
    DecodePalette(source, target);
    return paletteBlackAndWhite_;
  }
  if (byteSwap_) {
    if (HasShuffle()) return DecodeBgrShuffled(source, layout_.BitsPerPixel / 8, width, target);
    return DecodeBgrWords(source, layout_.BitsPerPixel / 8, width, target);
  }
  return DecodeChannels(source, target);
}

BmpColours BmpRowDecoder::ImageColours(bool everyRowBlackAndWhite) const {
  if (everyRowBlackAndWhite) return BmpColours::BlackAndWhite;
  // A palette with other colours says nothing of the pixels that use it.
  return layout_.BitsPerPixel <= 8 ? BmpColours::Unknown : BmpColours::Other;
}

namespace {

// Whole source bytes copy their PerByte pixels from the table in one fixed-
// size move; the pixels of a last, partly used byte are copied one by one.
template <int PerByte>
void CopyFromTable(const std::uint32_t* table, const std::uint8_t* source, int width, std::uint32_t* target) {
  const int wholeBytes = width / PerByte;
  if constexpr (PerByte == 8) {
    // 32 bytes a source byte: every byte's pixels start aligned when the row does.
    if (IsStreamAligned(target)) {
      for (int i = 0; i < wholeBytes; ++i) {
        const auto* from = reinterpret_cast<const __m128i*>(table + source[i] * PerByte);
        auto* to = reinterpret_cast<__m128i*>(target + i * PerByte);
        _mm_stream_si128(to, _mm_load_si128(from));
        _mm_stream_si128(to + 1, _mm_load_si128(from + 1));
      }
    } else {
      for (int i = 0; i < wholeBytes; ++i)
        std::memcpy(target + i * PerByte, table + source[i] * PerByte, sizeof(std::uint32_t) * PerByte);
    }
  } else {
    for (int i = 0; i < wholeBytes; ++i)
      std::memcpy(target + i * PerByte, table + source[i] * PerByte, sizeof(std::uint32_t) * PerByte);
  }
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
    default: {
      int x = 0;
      for (; x < width && !IsStreamAligned(target + x); ++x) target[x] = table_[source[x]];
      for (; x + 4 <= width; x += 4)
        StreamFour(target + x, table_[source[x]], table_[source[x + 1]], table_[source[x + 2]], table_[source[x + 3]]);
      for (; x < width; ++x) target[x] = table_[source[x]];
      break;
    }
  }
  if (!paletteShort_) return;
  std::uint32_t marks = 0;
  for (int x = 0; x < width; ++x) marks |= target[x];
  if ((marks & PastPalette) != 0) ThrowInvalid("palette index past the palette");
}

bool BmpRowDecoder::DecodeChannels(const std::uint8_t* source, std::uint32_t* target) const {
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
  bool blackAndWhite = true;
  for (int x = 0; x < width; ++x) blackAndWhite &= IsBlackOrWhite(target[x]);  // the row is still in the cache
  return blackAndWhite;
}
