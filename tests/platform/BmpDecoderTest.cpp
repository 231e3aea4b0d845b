// DecodeBmp on files built in memory: every accepted variant of one image
// against the same expected pixels, the widening of narrow channels, and
// hand-written RLE streams (delta, early end of bitmap, nibble order).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BmpDecoder.h"
#include "tests/platform/BmpSamples.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

using namespace bmp_samples;

// Builds BMP files in memory, decodes them and compares the size and each pixel with a known
// image. Options starts a description of the file, WithPalette and WithMasks extend a copy of it,
// and the writer turns the result into bytes: WriteBmp encodes a whole image, WriteBmpRaw takes
// the pixel bytes as given. All tests but the one for empty input end in ExpectDecodesTo. Expected
// pixels have the top row first and hold red in the lowest byte, then green, then blue.
struct VariantCase {
  std::string name;
  std::vector<std::uint8_t> file;
  TestImage expected;
};

// The defaults describe an uncompressed file with a 40-byte info header. Compression 1 is RLE8, 2
// is RLE4 and 3 is bit fields, which also needs WithMasks.
BmpOptions Options(int bits, std::uint32_t compression = 0, std::uint32_t headerSize = 40) {
  BmpOptions o;
  o.BitsPerPixel = bits;
  o.Compression = compression;
  o.HeaderSize = headerSize;
  return o;
}

// A count of 0 means a full palette for the bit depth, so callers then pass 2, 16 or 256 entries.
// The 12-byte core header has no field for the count, so its palettes must be full.
BmpOptions WithPalette(BmpOptions o, std::vector<std::uint32_t> palette, std::uint32_t coloursUsed) {
  o.Palette = std::move(palette);
  o.ColoursUsed = coloursUsed;
  return o;
}

BmpOptions WithMasks(BmpOptions o, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  o.Masks = {red, green, blue};
  return o;
}

// The same file with its data offset field 0: the pixels are then taken
// to follow the headers, masks and palette.
std::vector<std::uint8_t> WithoutDataOffset(std::vector<std::uint8_t> file) {
  // Byte 10 is the data offset field of the file header; the bytes after the header stay where
  // they were.
  PatchU32(file, 10, 0);
  return file;
}

// The asserts come first because the loop reads both pixel arrays by the expected length and would
// run past a shorter result.
void ExpectDecodesTo(const std::vector<std::uint8_t>& file, const TestImage& expected) {
  const DecodedBmp decoded = DecodeBmp(file.data(), file.size());
  ASSERT_EQ(decoded.Width, expected.Width);
  ASSERT_EQ(decoded.Height, expected.Height);
  ASSERT_EQ(decoded.Pixels.size(), expected.Pixels.size());
  for (std::size_t i = 0; i < expected.Pixels.size(); ++i) {
    EXPECT_EQ(decoded.Pixels[i], expected.Pixels[i])
        << "pixel (" << i % static_cast<std::size_t>(expected.Width) << ", "
        << i / static_cast<std::size_t>(expected.Width) << ")";
  }
}

TEST(BmpDecoder, EveryVariantDecodesToTheSamePixels) {
  const TestImage colour = ColourImage();
  const TestImage mono = MonoImage();

  BmpOptions plain32 = Options(32);
  plain32.FourthByte = 0xAB;  // an alpha byte must not leak into the colour
  BmpOptions topDown = Options(24);
  topDown.TopDown = true;
  BmpOptions topDownMono = WithPalette(Options(1), {K, W}, 0);
  topDownMono.TopDown = true;
  // Here red is the lowest byte and blue the third, the reverse of a plain 32-bit pixel, so the
  // masks must really be used. The 56-byte header has room for the alpha mask as well.
  BmpOptions alpha56 = WithMasks(Options(32, 3, 56), 0x000000FF, 0x0000FF00, 0x00FF0000);
  alpha56.AlphaMask = 0xFF000000;
  std::vector<std::uint8_t> trailing = WriteBmp(colour, Options(24));
  // Bytes after the pixel data must be ignored, not refused.
  trailing.insert(trailing.end(), {1, 2, 3, 4, 5, 6, 7});

  // For a data offset of 0 the decoder has to work out the start itself. Eight colours after a
  // 40-byte header give 14 + 40 + 8 * 4 = 86, three masks give 14 + 40 + 12 = 66, and a core
  // header, whose palette entries take three bytes, gives 14 + 12 + 16 * 3 = 74. The 52-byte
  // header holds the masks inside it, so nothing lies between it and the pixels.
  const std::vector<VariantCase> cases = {
      {"1 bit", WriteBmp(mono, WithPalette(Options(1), {K, W}, 0)), mono},
      {"1 bit, top-down", WriteBmp(mono, topDownMono), mono},
      {"4 bits, 8 colours used", WriteBmp(colour, WithPalette(Options(4), ColourPalette(), 8)), colour},
      {"8 bits, full palette", WriteBmp(colour, WithPalette(Options(8), PaddedPalette(256), 0)), colour},
      {"16 bits 5-5-5", WriteBmp(colour, Options(16)), colour},
      {"16 bits 5-6-5 bit fields", WriteBmp(colour, WithMasks(Options(16, 3), 0xF800, 0x07E0, 0x001F)), colour},
      {"24 bits", WriteBmp(colour, Options(24)), colour},
      {"24 bits with trailing bytes", trailing, colour},
      {"32 bits plain", WriteBmp(colour, plain32), colour},
      {"32 bits bit fields", WriteBmp(colour, WithMasks(Options(32, 3), 0xFF000000, 0x00FF0000, 0x0000FF00)), colour},
      {"RLE8", WriteBmp(colour, WithPalette(Options(8, 1), ColourPalette(), 8)), colour},
      {"RLE4", WriteBmp(colour, WithPalette(Options(4, 2), ColourPalette(), 8)), colour},
      {"top-down 24 bits", WriteBmp(colour, topDown), colour},
      {"core header, 4 bits", WriteBmp(colour, WithPalette(Options(4, 0, 12), PaddedPalette(16), 0)), colour},
      {"core header, 24 bits", WriteBmp(colour, Options(24, 0, 12)), colour},
      {"52-byte header, 5-6-5", WriteBmp(colour, WithMasks(Options(16, 3, 52), 0xF800, 0x07E0, 0x001F)), colour},
      {"56-byte header, 32 bits", WriteBmp(colour, alpha56), colour},
      {"108-byte header, 24 bits", WriteBmp(colour, Options(24, 0, 108)), colour},
      {"124-byte header, 8 bits", WriteBmp(colour, WithPalette(Options(8, 0, 124), ColourPalette(), 8)), colour},
      {"data offset 0, 8 bits", WithoutDataOffset(WriteBmp(colour, WithPalette(Options(8), ColourPalette(), 8))),
       colour},
      {"data offset 0, masks after a 40-byte header",
       WithoutDataOffset(WriteBmp(colour, WithMasks(Options(16, 3), 0xF800, 0x07E0, 0x001F))), colour},
      {"data offset 0, core header, 4 bits",
       WithoutDataOffset(WriteBmp(colour, WithPalette(Options(4, 0, 12), PaddedPalette(16), 0))), colour},
      {"data offset 0, RLE8", WithoutDataOffset(WriteBmp(colour, WithPalette(Options(8, 1), ColourPalette(), 8))),
       colour},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectDecodesTo(c.file, c.expected);
  }
}

// One 16- or 32-bit pixel with a raw value: narrow channels are widened by
// bit replication, so full channels give exactly 255.
TEST(BmpDecoder, WidensNarrowChannelsByBitReplication) {
  struct Case {
    std::string name;
    BmpOptions options;
    std::vector<std::uint8_t> pixel;  // one padded row
    std::uint32_t expected;
  };
  // Pixel bytes are stored low byte first: 0x20, 0x40 is 0x4020, whose 5-bit fields are 16, 1 and
  // 0. The 32-bit row 0x01, 0x00, 0xF8, 0x3F is 0x3FF80001, which splits into 0x3FF, 0x200 and 1.
  const std::vector<Case> cases = {
      {"5-5-5 white", Options(16), {0xFF, 0x7F, 0, 0}, 0x00FFFFFF},
      // r = 16 -> 128 | 4, g = 1 -> 8 | 0, b = 0
      {"5-5-5 mid values", Options(16), {0x20, 0x40, 0, 0}, 0x00000884},
      {"5-6-5 white", WithMasks(Options(16, 3), 0xF800, 0x07E0, 0x001F), {0xFF, 0xFF, 0, 0}, 0x00FFFFFF},
      // r = 31 -> 255, g = 33 -> 132 | 2, b = 1 -> 8
      {"5-6-5 mid values", WithMasks(Options(16, 3), 0xF800, 0x07E0, 0x001F), {0x21, 0xFC, 0, 0}, 0x000886FF},
      // g = 0b101 in a 3-bit mask -> 0b10110110; red and blue masks are zero
      {"3-bit green, zero masks", WithMasks(Options(16, 3), 0, 0x0070, 0), {0x50, 0x00, 0, 0}, 0x0000B600},
      // 10-bit channels keep their top 8 bits: r = 0x3FF -> 255, g = 0x200 -> 128, b = 1 -> 0
      {"10-bit channels", WithMasks(Options(32, 3), 0x3FF00000, 0x000FFC00, 0x000003FF),
       {0x01, 0x00, 0xF8, 0x3F}, 0x000080FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> file = WriteBmpRaw(1, 1, c.options, c.pixel);
    ExpectDecodesTo(file, TestImage{1, 1, {c.expected}});
  }
}

// Hand-written streams for what the writer never produces. Rows are
// bottom-up; skipped pixels take palette entry 0 (white).
TEST(BmpDecoder, RleEscapesAndNibbles) {
  struct Case {
    std::string name;
    int bits;
    int width;
    int height;
    std::vector<std::uint8_t> stream;
    std::vector<std::uint32_t> expected;  // top row first
  };
  // In the delta case one black pixel leaves the position at column 1 of the bottom row; the delta
  // of 2 right and 1 up leads to column 3 of the top row, where the second one goes. Absolute
  // blocks are padded to an even number of bytes: three RLE8 indexes need one extra byte, while
  // three RLE4 nibbles fill two bytes with the last nibble unused.
  const std::vector<Case> cases = {
      {"RLE8 delta moves right and up", 8, 4, 2,
       {1, 1, 0, 2, 2, 1, 1, 1, 0, 1}, {W, W, W, K, K, W, W, W}},
      {"RLE8 end of bitmap skips the rest", 8, 2, 2, {2, 1, 0, 1}, {W, W, K, K}},
      {"RLE8 end of line skips the row's tail", 8, 3, 2,
       {1, 2, 0, 0, 3, 3, 0, 1}, {G, G, G, R, W, W}},
      {"RLE4 run alternates high and low nibble", 4, 5, 1, {5, 0x12, 0, 1}, {K, R, K, R, K}},
      {"RLE4 odd absolute block", 4, 3, 1, {0, 3, 0x12, 0x30, 0, 1}, {K, R, G}},
      {"RLE8 absolute block with padding", 8, 3, 1, {0, 3, 4, 5, 6, 0, 0, 1}, {B, Y, C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use only 8 and 4 bits, so anything but 8 means RLE4.
    const std::uint32_t compression = c.bits == 8 ? 1 : 2;
    const std::vector<std::uint8_t> file =
        WriteBmpRaw(c.width, c.height, WithPalette(Options(c.bits, compression), ColourPalette(), 8), c.stream);
    ExpectDecodesTo(file, TestImage{c.width, c.height, c.expected});
  }
}

// A null pointer is allowed with length 0. The result is an image without pixels, not a BmpError
// for a header cut short.
TEST(BmpDecoder, EmptyInputIsAnEmptyImage) {
  const DecodedBmp decoded = DecodeBmp(nullptr, 0);
  EXPECT_EQ(decoded.Width, 0);
  EXPECT_EQ(decoded.Height, 0);
  EXPECT_TRUE(decoded.Pixels.empty());
}

}  // namespace
