// What the BMP decoder says of a page's colours (BmpColours): the reader
// takes BlackAndWhite as proof and reads the page as decoded, so a page
// with one pixel off black or white must never be called BlackAndWhite,
// wherever that pixel sits in its row (the row routes take the first,
// middle and last pixels differently) and whichever way the file comes in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BmpDecoder.h"
#include "platform/BmpStream.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

constexpr std::uint32_t Black = 0x00000000u;
constexpr std::uint32_t White = 0x00FFFFFFu;

// 37 x 16 of black and white stripes, larger than the headers so that the
// descriptor reader decodes it row by row; odd puts one other colour at (x, y).
TestImage Stripes(std::uint32_t odd = White, int x = -1, int y = 0) {
  TestImage image{37, 16, {}};
  for (int row = 0; row < image.Height; ++row) {
    for (int column = 0; column < image.Width; ++column) image.Pixels.push_back((column / 3 + row) % 2 ? Black : White);
  }
  if (x >= 0) image.Pixels[static_cast<std::size_t>(y * image.Width + x)] = odd;
  return image;
}

BmpOptions Depth(int bits, std::vector<std::uint32_t> palette = {}) {
  BmpOptions options;
  options.BitsPerPixel = bits;
  options.ColoursUsed = static_cast<std::uint32_t>(palette.size());
  options.Palette = std::move(palette);
  return options;
}

BmpOptions FiveSixFive() {
  BmpOptions options = Depth(16);
  options.Compression = 3;
  options.Masks = {0xF800, 0x07E0, 0x001F};
  return options;
}

BmpColours ThroughDescriptor(const std::vector<std::uint8_t>& file) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zerdali-bmp-colours-" + std::to_string(::getpid()) + ".bmp");
  WriteFile(path.string(), file);
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  PixelBuffer pixels;
  const BmpSize size = ReadBmpFrom(descriptor, pixels);
  ::close(descriptor);
  std::filesystem::remove(path);
  return size.Colours;
}

TEST(BmpColours, TheDecoderSaysBlackAndWhiteOnlyWhenEveryPixelIs) {
  std::vector<std::uint32_t> greys;
  for (std::uint32_t v = 0; v < 256; ++v) greys.push_back(v * 0x010101u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    BmpColours expected;
  };
  const std::vector<Case> cases = {
      {"24 bits, black and white", WriteBmp(Stripes(), Depth(24)), BmpColours::BlackAndWhite},
      {"24 bits, near white first in a row", WriteBmp(Stripes(0x00FFFFFEu, 0, 5), Depth(24)), BmpColours::Other},
      {"24 bits, red in the middle of a row", WriteBmp(Stripes(0x000000FFu, 17, 9), Depth(24)), BmpColours::Other},
      {"24 bits, near black last in a row", WriteBmp(Stripes(0x00010000u, 36, 3), Depth(24)), BmpColours::Other},
      {"24 bits, grey in the last row", WriteBmp(Stripes(0x00808080u, 20, 15), Depth(24)), BmpColours::Other},
      {"32 bits, black and white", WriteBmp(Stripes(), Depth(32)), BmpColours::BlackAndWhite},
      {"32 bits, a grey pixel", WriteBmp(Stripes(0x00F0F0F0u, 30, 1), Depth(32)), BmpColours::Other},
      {"16 bits 5-6-5, black and white", WriteBmp(Stripes(), FiveSixFive()), BmpColours::BlackAndWhite},
      {"16 bits 5-6-5, a grey pixel", WriteBmp(Stripes(0x00808080u, 2, 2), FiveSixFive()), BmpColours::Other},
      {"1 bit, black and white palette", WriteBmp(Stripes(), Depth(1, {Black, White})), BmpColours::BlackAndWhite},
      {"1 bit, white and black palette", WriteBmp(Stripes(), Depth(1, {White, Black})), BmpColours::BlackAndWhite},
      {"4 bits, a grey in the palette", WriteBmp(Stripes(0x00808080u, 4, 4), Depth(4, {White, Black, 0x00808080u})),
       BmpColours::Unknown},
      {"8 bits, black and white palette", WriteBmp(Stripes(), Depth(8, {White, Black})), BmpColours::BlackAndWhite},
      // The pixels use only the two, but only looking at them would tell.
      {"8 bits, a palette of greys", WriteBmp(Stripes(), Depth(8, greys)), BmpColours::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedBmp decoded = DecodeBmp(c.file.data(), c.file.size());
    EXPECT_EQ(decoded.Colours, c.expected);
    EXPECT_EQ(ThroughDescriptor(c.file), c.expected);
    TBitmap bitmap;
    bitmap.LoadFromBytes(c.file.data(), c.file.size());
    EXPECT_EQ(bitmap.Colours(), c.expected);
  }
}

TEST(BmpColours, ABitmapChangedInMemoryIsUnknown) {
  const std::vector<std::uint8_t> file = WriteBmp(Stripes(), Depth(24));
  TBitmap bitmap;
  bitmap.LoadFromBytes(file.data(), file.size());
  ASSERT_EQ(bitmap.Colours(), BmpColours::BlackAndWhite);
  bitmap.SetPixel(3, 3, 0x00808080u);
  EXPECT_EQ(bitmap.Colours(), BmpColours::Unknown);
  bitmap.LoadFromBytes(file.data(), file.size());
  bitmap.SetSize(4, 4, White);
  EXPECT_EQ(bitmap.Colours(), BmpColours::Unknown);
  const std::vector<std::uint8_t> empty;
  bitmap.LoadFromBytes(empty.data(), 0);
  EXPECT_EQ(bitmap.Colours(), BmpColours::Unknown);
}

}  // namespace
