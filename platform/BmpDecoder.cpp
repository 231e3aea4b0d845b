// DecodeBmp: checks the layout (BmpLayout.cpp), then turns the pixel data
// into 0x00BBGGRR rows, top row first: uncompressed rows in BmpRows.cpp,
// RLE streams in BmpRle.cpp. The byte count an uncompressed image needs is
// compared with what the file holds before the pixel buffer is allocated.
#include "platform/BmpDecoder.h"

#include "platform/BmpBytes.h"
#include "platform/BmpLayout.h"
#include "platform/BmpRle.h"
#include "platform/BmpRows.h"

namespace {

DecodedBmp DecodeUncompressed(const BmpLayout& layout, const std::uint8_t* data, std::size_t size) {
  // Rows are padded to whole 32-bit words.
  const std::uint64_t stride = (static_cast<std::uint64_t>(layout.Width) * layout.BitsPerPixel + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(layout.Height);
  if (layout.DataOffset > size) ThrowTruncated("data offset past end");
  if (stride * rows > size - layout.DataOffset) ThrowTruncated("pixel data cut short");

  DecodedBmp image;
  image.Width = layout.Width;
  image.Height = layout.Height;
  // Every pixel is written below, so the buffer is not cleared first.
  image.Pixels.resize(static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height));
  const BmpRowDecoder rowDecoder(layout);
  bool everyRowBlackAndWhite = true;
  for (std::uint64_t row = 0; row < rows; ++row) {
    const std::uint64_t y = layout.TopDown ? row : rows - 1 - row;
    everyRowBlackAndWhite &= rowDecoder.Decode(data + layout.DataOffset + row * stride,
                                               image.Pixels.data() + y * static_cast<std::uint64_t>(layout.Width));
  }
  image.Colours = rowDecoder.ImageColours(everyRowBlackAndWhite);
  return image;
}

}  // namespace

DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size, const BmpLimits& limits) {
  if (size == 0) return {};  // an empty file is an empty bitmap, not an error
  const BmpLayout layout = ReadBmpLayout(data, size, limits);
  if (layout.Compression == BmpCompression::Rle8 || layout.Compression == BmpCompression::Rle4)
    return DecodeRle(layout, data, size);
  return DecodeUncompressed(layout, data, size);
}
