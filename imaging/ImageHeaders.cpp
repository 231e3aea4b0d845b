// Walks over each format's blocks touch only the bytes given, one bounded
// step per block: every step moves forward by a length read from the file
// and checked against what is left.
#include "imaging/ImageHeaders.h"

#include <algorithm>
#include <cstring>

#include "imaging/ImageMessages.h"
#include "platform/Exception.h"

namespace {

[[noreturn]] void Invalid(ImageFormat format) { throw Exception(InvalidImageMessage(format)); }
[[noreturn]] void Truncated(ImageFormat format) { throw Exception(TruncatedImageMessage(format)); }

unsigned Little16(const std::uint8_t* at) { return at[0] | unsigned{at[1]} << 8; }
unsigned Big16(const std::uint8_t* at) { return unsigned{at[0]} << 8 | at[1]; }
std::uint32_t Big32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// Skips GIF data sub-blocks (a length byte, that many bytes, ..., a zero
// length) from at; returns the offset after the terminator.
std::size_t SkipSubBlocks(const std::uint8_t* data, std::size_t size, std::size_t at) {
  while (true) {  // each turn moves at least one byte forward or ends
    if (at >= size) Truncated(ImageFormat::Gif);
    const std::size_t length = data[at];
    ++at;
    if (length == 0) return at;
    if (length > size - at) Truncated(ImageFormat::Gif);
    at += length;
  }
}

DeclaredPage SizSegment(const std::uint8_t* data, std::size_t size) {
  // SOC, then SIZ: marker, Lsiz, Rsiz, Xsiz, Ysiz, XOsiz, YOsiz.
  if (size < 4 + 2 + 2 + 16 || Big16(data) != 0xff4f || Big16(data + 2) != 0xff51) Invalid(ImageFormat::Jpeg2000);
  const std::uint32_t xsiz = Big32(data + 8), ysiz = Big32(data + 12);
  const std::uint32_t xosiz = Big32(data + 16), yosiz = Big32(data + 20);
  if (xosiz >= xsiz || yosiz >= ysiz || xsiz - xosiz > INT32_MAX || ysiz - yosiz > INT32_MAX) {
    Invalid(ImageFormat::Jpeg2000);
  }
  return {static_cast<int>(xsiz - xosiz), static_cast<int>(ysiz - yosiz)};
}

}  // namespace

DeclaredPage GifFirstFrame(const std::uint8_t* data, std::size_t size, std::size_t& end) {
  constexpr std::size_t ScreenEnd = 13;  // signature, version, logical screen descriptor
  if (size < ScreenEnd) Truncated(ImageFormat::Gif);
  DeclaredPage page{static_cast<int>(Little16(data + 6)), static_cast<int>(Little16(data + 8))};
  std::size_t at = ScreenEnd;
  if (data[10] & 0x80) at += std::size_t{3} << ((data[10] & 7) + 1);  // global colour table
  while (true) {  // each turn passes one block or ends
    if (at >= size) Truncated(ImageFormat::Gif);
    const std::uint8_t kind = data[at];
    if (kind == 0x21) {  // extension: label, then sub-blocks
      if (size - at < 2) Truncated(ImageFormat::Gif);
      at = SkipSubBlocks(data, size, at + 2);
    } else if (kind == 0x2c) {  // image descriptor, colour table, LZW size, data
      if (size - at < 10) Truncated(ImageFormat::Gif);
      // The frame may reach past the screen; the page is drawn on both.
      const int right = static_cast<int>(Little16(data + at + 1) + Little16(data + at + 5));
      const int bottom = static_cast<int>(Little16(data + at + 3) + Little16(data + at + 7));
      page.Width = std::max(page.Width, right);
      page.Height = std::max(page.Height, bottom);
      const unsigned flags = data[at + 9];
      at += 10;
      if (flags & 0x80) at += std::size_t{3} << ((flags & 7) + 1);
      if (at >= size) Truncated(ImageFormat::Gif);
      end = SkipSubBlocks(data, size, at + 1);
      return page;
    } else {
      Invalid(ImageFormat::Gif);  // the trailer before any image, or damage
    }
  }
}

DeclaredPage Jpeg2000Header(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && Big16(data) == 0xff4f) return SizSegment(data, size);
  // Boxes: length (1: a 64-bit length follows; 0: to the end), type, content.
  std::size_t at = 0;
  while (size - at >= 8) {  // each turn passes one box or ends
    std::uint64_t length = Big32(data + at);
    std::size_t header = 8;
    if (length == 1) {
      if (size - at < 16) break;
      length = std::uint64_t{Big32(data + at + 8)} << 32 | Big32(data + at + 12);
      header = 16;
    } else if (length == 0) {
      length = size - at;
    }
    if (length < header) Invalid(ImageFormat::Jpeg2000);
    if (std::memcmp(data + at + 4, "jp2c", 4) == 0) return SizSegment(data + at + header, size - at - header);
    if (length > size - at) break;
    at += static_cast<std::size_t>(length);
  }
  Truncated(ImageFormat::Jpeg2000);
}

JpegFrame JpegFrameHeader(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 2;  // after SOI
  while (true) {  // each turn passes one marker segment or ends
    while (at < size && data[at] == 0xff && at + 1 < size && data[at + 1] == 0xff) ++at;  // fill bytes
    if (at > size || size - at < 4) Truncated(ImageFormat::Jpeg);
    if (data[at] != 0xff) Invalid(ImageFormat::Jpeg);
    const unsigned marker = data[at + 1];
    const unsigned length = Big16(data + at + 2);
    if (length < 2) Invalid(ImageFormat::Jpeg);
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // Lf, P, Y, X, Nf
      if (length < 8 || size - at - 2 < 8) Truncated(ImageFormat::Jpeg);
      JpegFrame result;
      result.Page = {static_cast<int>(Big16(data + at + 7)), static_cast<int>(Big16(data + at + 5))};
      result.Arithmetic = marker >= 0xc9;
      result.At = at;
      return result;
    }
    if (marker == 0xd9 || marker == 0xda) Invalid(ImageFormat::Jpeg);  // image end or data before a frame
    at += 2 + length;
  }
}

bool JpegHasEnd(const std::uint8_t* data, std::size_t size, const JpegFrame& frame) {
  for (std::size_t at = frame.At; at + 1 < size; ++at) {
    const void* found = std::memchr(data + at, 0xff, size - 1 - at);
    if (!found) return false;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
    if (data[at + 1] == 0xd9) return true;
  }
  return false;
}

bool JpegCanHold(const JpegFrame& frame, std::size_t size) {
  if (frame.Arithmetic) return true;
  const std::uint64_t blocks = (static_cast<std::uint64_t>(frame.Page.Width) + 7) / 8 *
                               ((static_cast<std::uint64_t>(frame.Page.Height) + 7) / 8);
  return static_cast<std::uint64_t>(size) * 8 >= blocks;
}
