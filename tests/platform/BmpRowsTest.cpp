// The row routes of the uncompressed decoder (byte tables for palettes,
// one word per 24/32-bit pixel) at every width where a row's end falls
// differently against bytes and words: random images written by the test
// writer must come back pixel for pixel. Palettes shorter than the depth
// allows must refuse an index past them in a pixel, but not in the padding
// bits of a row's last byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/BmpDecoder.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

struct Route {
  std::string name;
  int bits;
  std::uint32_t compression;
  std::vector<std::uint32_t> palette;  // empty for 24 and 32 bits
};

std::vector<std::uint32_t> RandomColours(std::mt19937& random, std::size_t count) {
  std::uniform_int_distribution<std::uint32_t> colour(0, 0x00FFFFFFu);
  std::vector<std::uint32_t> colours;
  for (std::size_t i = 0; i < count; ++i) colours.push_back(colour(random));
  return colours;
}

TEST(BmpRows, EveryRouteKeepsEveryPixelAtEveryRowEnd) {
  std::mt19937 random(8);
  const std::vector<Route> routes = {
      {"1 bit", 1, 0, RandomColours(random, 2)},
      {"4 bits", 4, 0, RandomColours(random, 16)},
      {"8 bits", 8, 0, RandomColours(random, 256)},
      {"24 bits", 24, 0, {}},
      {"32 bits", 32, 0, {}},
      {"32 bits, usual masks as bit fields", 32, 3, {}},
  };
  for (const Route& route : routes) {
    for (const bool topDown : {false, true}) {
      for (int width = 1; width <= 19; ++width) {
        SCOPED_TRACE(route.name + (topDown ? ", top-down" : "") + ", width " + std::to_string(width));
        TestImage image{width, 3, {}};
        std::uniform_int_distribution<std::size_t> pick(0, route.palette.empty() ? 0 : route.palette.size() - 1);
        for (int i = 0; i < width * 3; ++i)
          image.Pixels.push_back(route.palette.empty() ? RandomColours(random, 1)[0] : route.palette[pick(random)]);
        BmpOptions options;
        options.BitsPerPixel = route.bits;
        options.Compression = route.compression;
        options.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        options.Palette = route.palette;
        options.TopDown = topDown;
        options.FourthByte = 0xC5;
        const std::vector<std::uint8_t> file = WriteBmp(image, options);
        const DecodedBmp decoded = DecodeBmp(file.data(), file.size());
        ASSERT_EQ(decoded.Pixels.size(), image.Pixels.size());
        for (std::size_t i = 0; i < image.Pixels.size(); ++i) ASSERT_EQ(decoded.Pixels[i], image.Pixels[i]) << "pixel " << i;
      }
    }
  }
}

TEST(BmpRows, AnIndexPastAShortPaletteIsRefusedOnlyInsideTheRow) {
  constexpr std::uint32_t White = 0x00FFFFFF;
  struct Case {
    std::string name;
    int bits;
    int width;
    std::vector<std::uint32_t> palette;
    std::uint8_t lastByte;  // the last used byte of the one row
    bool refused;
  };
  // Width 9 at 1 bit: the second byte holds pixel 8 in its top bit and
  // seven bits of padding. Width 5 at 4 bits: the third byte holds pixel 4
  // in its high nibble and a padding nibble.
  const std::vector<Case> cases = {
      {"1 bit, padding bits set", 1, 9, {White}, 0x7F, false},
      {"1 bit, last pixel past the palette", 1, 9, {White}, 0x80, true},
      {"4 bits, padding nibble set", 4, 5, {White, 0, 0x000000FF}, 0x0F, false},
      {"4 bits, last pixel past the palette", 4, 5, {White, 0, 0x000000FF}, 0x30, true},
      {"8 bits, last pixel past the palette", 8, 3, {White, 0}, 0x02, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpOptions options;
    options.BitsPerPixel = c.bits;
    options.Palette = c.palette;
    options.ColoursUsed = static_cast<std::uint32_t>(c.palette.size());
    std::vector<std::uint8_t> file = WriteBmp(TestImage{c.width, 1, std::vector<std::uint32_t>(c.width, White)}, options);
    const std::size_t pixelData = file[10] | (file[11] << 8);
    const std::size_t usedBytes = (static_cast<std::size_t>(c.width) * c.bits + 7) / 8;
    file.at(pixelData + usedBytes - 1) = c.lastByte;
    try {
      const DecodedBmp decoded = DecodeBmp(file.data(), file.size());
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(decoded.Pixels[static_cast<std::size_t>(c.width - 1)], White);
    } catch (const BmpError& error) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(error.Reason(), "palette index past the palette");
    }
  }
}

}  // namespace
