// DecodeBmp: checks the layout (BmpLayout.cpp), then turns the pixel data
// into 0x00BBGGRR rows, top row first. Uncompressed rows are decoded here;
// RLE streams in BmpRle.cpp. The byte count an uncompressed image needs is
// compared with what the file holds before the pixel buffer is allocated.
#include "platform/BmpDecoder.h"

#include "platform/BmpBytes.h"
#include "platform/BmpLayout.h"
#include "platform/BmpRle.h"

namespace {

std::uint32_t FromPalette(const std::vector<std::uint32_t>& palette, unsigned index) {
  if (index >= palette.size()) ThrowInvalid("palette index past the palette");
  return palette[index];
}

std::uint32_t FromBgr(const std::uint8_t* bgr) {
  return static_cast<std::uint32_t>(bgr[2]) | (static_cast<std::uint32_t>(bgr[1]) << 8) |
         (static_cast<std::uint32_t>(bgr[0]) << 16);
}

std::uint32_t FromChannels(std::uint32_t pixel, const BmpLayout& layout) {
  return WidenChannel(pixel, layout.Channels[0]) | (WidenChannel(pixel, layout.Channels[1]) << 8) |
         (WidenChannel(pixel, layout.Channels[2]) << 16);
}

// One row of `layout.Width` pixels from `source`, which holds a whole row.
void DecodeRow(const BmpLayout& layout, const std::uint8_t* source, std::uint32_t* target) {
  const int width = layout.Width;
  switch (layout.BitsPerPixel) {
    case 1:
      for (int x = 0; x < width; ++x)
        target[x] = FromPalette(layout.Palette, (source[x >> 3] >> (7 - (x & 7))) & 1u);
      break;
    case 4:
      for (int x = 0; x < width; ++x)
        target[x] = FromPalette(layout.Palette, (source[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
      break;
    case 8:
      for (int x = 0; x < width; ++x) target[x] = FromPalette(layout.Palette, source[x]);
      break;
    case 16:
      for (int x = 0; x < width; ++x) target[x] = FromChannels(ReadU16(source + 2 * x), layout);
      break;
    case 24:
      for (int x = 0; x < width; ++x) target[x] = FromBgr(source + 3 * x);
      break;
    case 32:
      if (layout.Compression == BmpCompression::BitFields) {
        for (int x = 0; x < width; ++x) target[x] = FromChannels(ReadU32(source + 4 * x), layout);
      } else {
        for (int x = 0; x < width; ++x) target[x] = FromBgr(source + 4 * x);  // 4th byte: alpha, ignored
      }
      break;
  }
}

DecodedBmp DecodeUncompressed(const BmpLayout& layout, const std::uint8_t* data, std::size_t size) {
  // Rows are padded to whole 32-bit words.
  const std::uint64_t stride = (static_cast<std::uint64_t>(layout.Width) * layout.BitsPerPixel + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(layout.Height);
  if (layout.DataOffset > size) ThrowTruncated("data offset past end");
  if (stride * rows > size - layout.DataOffset) ThrowTruncated("pixel data cut short");

  DecodedBmp image;
  image.Width = layout.Width;
  image.Height = layout.Height;
  image.Pixels.resize(static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height));
  for (std::uint64_t row = 0; row < rows; ++row) {
    const std::uint64_t y = layout.TopDown ? row : rows - 1 - row;
    DecodeRow(layout, data + layout.DataOffset + row * stride,
              image.Pixels.data() + y * static_cast<std::uint64_t>(layout.Width));
  }
  return image;
}

}  // namespace

DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};  // an empty file is an empty bitmap, not an error
  const BmpLayout layout = ReadBmpLayout(data, size);
  if (layout.Compression == BmpCompression::Rle8 || layout.Compression == BmpCompression::Rle4)
    return DecodeRle(layout, data, size);
  return DecodeUncompressed(layout, data, size);
}
