// ReadBmpFrom, the descriptor reader: on files larger than the headers it
// must give exactly what DecodeBmp gives on the same bytes (image, message
// and reason), whatever the depth, row order or fault, and through a pipe
// it must leave every byte after an uncompressed image's pixels unread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/BmpDecoder.h"
#include "platform/BmpStream.h"
#include "tests/platform/BmpSamples.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

using namespace bmp_samples;

constexpr std::size_t DataOffsetField = 10;

struct Outcome {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::string Message;
  std::string Reason;
  bool operator==(const Outcome&) const = default;
};

Outcome ByDecoder(const std::vector<std::uint8_t>& file) {
  try {
    const DecodedBmp image = DecodeBmp(file.data(), file.size());
    return {image.Width, image.Height, {image.Pixels.begin(), image.Pixels.end()}, "", ""};
  } catch (const BmpError& error) {
    return {0, 0, {}, error.Message(), error.Reason()};
  }
}

// file, then trailer, written into a pipe by another thread while this one
// reads the image; what the reader left in the pipe goes to rest.
Outcome ThroughPipe(const std::vector<std::uint8_t>& file, const std::string& trailer = "",
                    std::string* rest = nullptr) {
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
  std::thread writer([&file, &trailer, in = ends[1]] {
    std::vector<std::uint8_t> all = file;
    all.insert(all.end(), trailer.begin(), trailer.end());
    std::size_t done = 0;
    while (done < all.size()) {
      const ssize_t put = ::write(in, all.data() + done, all.size() - done);
      if (put <= 0) break;  // the reader closed its end
      done += static_cast<std::size_t>(put);
    }
    ::close(in);
  });
  Outcome outcome;
  PixelBuffer pixels{0x12345678u};  // reused memory holding something else
  try {
    const BmpSize size = ReadBmpFrom(ends[0], pixels);
    outcome = {size.Width, size.Height, {pixels.begin(), pixels.end()}, "", ""};
  } catch (const BmpError& error) {
    outcome = {0, 0, {}, error.Message(), error.Reason()};
  }
  if (rest != nullptr) {
    char buffer[256];
    ssize_t got;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) rest->append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  writer.join();
  return outcome;
}

// 333 x 40 (every depth pads its rows), in the colours of ColourPalette
// or, for one bit, black and white; a few rows, larger than any headers.
TestImage LargeImage(bool mono) {
  const std::vector<std::uint32_t> colours = mono ? std::vector<std::uint32_t>{W, K} : ColourPalette();
  TestImage image{333, 40, {}};
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) image.Pixels.push_back(colours[static_cast<std::size_t>(x * 7 + y * 3) % colours.size()]);
  return image;
}

BmpOptions Options(int bits, std::uint32_t compression = 0) {
  BmpOptions o;
  o.BitsPerPixel = bits;
  o.Compression = compression;
  if (bits == 1) o.Palette = {W, K};
  if (bits == 4 || bits == 8) {
    o.Palette = ColourPalette();
    o.ColoursUsed = 8;  // so indices 8 and up lie past the palette
  }
  if (bits == 16) o.Masks = {0xF800, 0x07E0, 0x001F};
  return o;
}

// The file with `gap` zero bytes between its headers and its pixels.
std::vector<std::uint8_t> WithGapBeforePixels(std::vector<std::uint8_t> file, std::uint32_t gap) {
  const std::uint32_t offset = file[DataOffsetField] | (file[DataOffsetField + 1] << 8);
  file.insert(file.begin() + offset, gap, 0);
  PatchU32(file, DataOffsetField, offset + gap);
  return file;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t keep) {
  file.resize(keep);
  return file;
}

TEST(BmpStream, GivesWhatTheDecoderGivesOnTheSameBytes) {
  const TestImage colour = LargeImage(false);
  BmpOptions topDown = Options(24);
  topDown.TopDown = true;
  BmpOptions core = Options(8);
  core.HeaderSize = 12;
  core.Palette = PaddedPalette(256);
  core.ColoursUsed = 0;
  const std::vector<std::uint8_t> eightBit = WriteBmp(colour, Options(8));
  std::vector<std::uint8_t> badIndexFirstRow = eightBit;
  badIndexFirstRow.at(eightBit[DataOffsetField] | (eightBit[DataOffsetField + 1] << 8)) = 200;
  const std::vector<std::uint8_t> gapped = WithGapBeforePixels(WriteBmp(colour, Options(24)), 5000);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  };
  const std::vector<Case> cases = {
      {"24 bits, bottom-up", WriteBmp(colour, Options(24))},
      {"24 bits, top-down", WriteBmp(colour, topDown)},
      {"32 bits", WriteBmp(colour, Options(32))},
      {"16-bit bit fields", WriteBmp(colour, Options(16, 3))},
      {"8-bit palette", eightBit},
      {"8-bit palette, core header", WriteBmp(colour, core)},
      {"4-bit palette", WriteBmp(colour, Options(4))},
      {"1 bit", WriteBmp(LargeImage(true), Options(1))},
      {"RLE8", WriteBmp(colour, Options(8, 1))},
      {"RLE8 cut short", Cut(WriteBmp(colour, Options(8, 1)), 3000)},
      {"pixels far past the headers", gapped},
      {"cut short between headers and pixels", Cut(gapped, 4000)},
      {"cut short at the pixels' offset", Cut(gapped, gapped.size() - 333 * 3 * 40 - 40)},
      {"cut short inside the pixels", Cut(eightBit, eightBit.size() / 2)},
      {"one byte short", Cut(eightBit, eightBit.size() - 1)},
      {"index past the palette in the first row", badIndexFirstRow},
      {"index past the palette, then cut short", Cut(badIndexFirstRow, badIndexFirstRow.size() - 10)},
      {"headers only, long", Cut(eightBit, 1200)},
      {"all zero", std::vector<std::uint8_t>(4096, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.file.size(), 1200u) << "too small to leave the headers' read";
    const Outcome expected = ByDecoder(c.file);
    const Outcome streamed = ThroughPipe(c.file);
    EXPECT_EQ(streamed.Message, expected.Message);
    EXPECT_EQ(streamed.Reason, expected.Reason);
    EXPECT_EQ(streamed.Width, expected.Width);
    EXPECT_EQ(streamed.Height, expected.Height);
    EXPECT_TRUE(streamed.Pixels == expected.Pixels) << "pixels differ";
  }
}

TEST(BmpStream, ReadsNothingPastAnUncompressedImage) {
  const std::vector<std::uint8_t> file = WriteBmp(LargeImage(false), Options(24));
  std::string rest;
  const Outcome streamed = ThroughPipe(file, "NEXT PAGE", &rest);
  EXPECT_EQ(streamed, ByDecoder(file));
  EXPECT_EQ(rest, "NEXT PAGE");
}

}  // namespace
