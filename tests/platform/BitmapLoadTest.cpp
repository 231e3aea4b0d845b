// TBitmap::LoadFromFile: the bad-file table with the exact user messages and
// the decoder's reasons, a failed load keeping the previous image, the
// empty file, names that cannot be opened, and the pixel query's answer
// outside the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BmpDecoder.h"
#include "tests/platform/BmpSamples.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

using namespace bmp_samples;

// Offsets of header fields in a file with a 40-byte info header.
constexpr std::size_t DataOffsetField = 10;
// The file header takes 14 bytes, so the info header starts here with its own size; the fields
// below are counted from the start of the file.
constexpr std::size_t HeaderSizeField = 14;
constexpr std::size_t WidthField = 18;
constexpr std::size_t HeightField = 22;
constexpr std::size_t PlanesField = 26;
constexpr std::size_t BitsField = 28;
constexpr std::size_t CompressionField = 30;
constexpr std::size_t ColoursUsedField = 46;
// 14 + 40 bytes. Either the three 4-byte masks or the palette start here, depending on the
// compression.
constexpr std::size_t MasksStart = 54;

// Creates the directory on each call, so a caller can write at once. The tests share it, so each
// one uses file names of its own.
std::string TestFilePath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ZERDALI_BINARY_DIR) / "test-files" / "bitmap-load";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The reason stays empty when the exception was not a BmpError, or when nothing was thrown.
struct LoadOutcome {
  std::string message;
  std::string reason;
};

// Handlers are tried in order, so the one that can report a reason stands before the general one.
// A load that succeeds is recorded as a failure here, and the empty outcome lets the caller go on
// to its next checks.
LoadOutcome LoadExpectingFailure(TBitmap& bitmap, const std::string& path) {
  try {
    bitmap.LoadFromFile(path);
  } catch (const BmpError& e) {
    return {e.Message(), e.Reason()};
  } catch (const Exception& e) {
    return {e.Message(), ""};
  }
  ADD_FAILURE() << "load of " << path << " did not fail";
  return {};
}

// The size is asserted first because the loop indexes the expected pixels by it. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectHolds(const TBitmap& bitmap, const TestImage& image) {
  ASSERT_EQ(bitmap.Width(), image.Width);
  ASSERT_EQ(bitmap.Height(), image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), image.Pixels[static_cast<std::size_t>(y * image.Width + x)])
          << "(" << x << ", " << y << ")";
}

// Exactly eight entries are declared, so 7 is the highest valid index and 8 the first bad one.
// Compression 0 gives plain rows, 1 gives RLE8.
BmpOptions Palette8(std::uint32_t compression = 0) {
  BmpOptions o;
  o.BitsPerPixel = 8;
  o.Compression = compression;
  o.Palette = ColourPalette();
  o.ColoursUsed = 8;
  return o;
}

// Takes the file by value, so the good file it starts from stays intact for the other cases and
// calls can be nested to change two fields.
std::vector<std::uint8_t> Patched32(std::vector<std::uint8_t> file, std::size_t at, std::uint32_t value) {
  PatchU32(file, at, value);
  return file;
}

std::vector<std::uint8_t> Patched16(std::vector<std::uint8_t> file, std::size_t at, std::uint16_t value) {
  PatchU16(file, at, value);
  return file;
}

// Callers pass less than the file's size; a larger value would pad with zeros instead of cutting.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t keep) {
  file.resize(keep);
  return file;
}

// The stream is taken as given for an image of 5 x 3 pixels, which sets the limits the RLE cases
// cross. {6, 1} puts six pixels in a row of five; the delta {0, 2, 0, 4} climbs four rows where
// there are three. Three ends of line {0, 0} bring the position just above the top row, which is
// no error yet: a fourth one fails as an end of line, and a run drawn there fails as pixels past
// the image.
std::vector<std::uint8_t> Rle8(const std::vector<std::uint8_t>& stream) {
  return WriteBmpRaw(5, 3, Palette8(1), stream);
}

TEST(BitmapLoad, BadFilesFailWithTheirMessageAndKeepThePreviousImage) {
  // Two user messages cover the whole table: one for bytes that run out, one for values that are
  // refused. Only the reason tells cases with the same message apart.
  const char* shortFile = "Stream read error";
  const char* invalid = "Bitmap image is not valid";
  const TestImage colour = ColourImage();
  const std::vector<std::uint8_t> good24 = WriteBmp(colour, BmpOptions{});
  BmpOptions fields16;
  fields16.BitsPerPixel = 16;
  fields16.Compression = 3;
  fields16.Masks = {0xF800, 0x07E0, 0x001F};
  const std::vector<std::uint8_t> good16 = WriteBmp(colour, fields16);
  // With 8 bits, a colour count of 0 stands for all 256 entries, 1024 bytes. Cutting the file 100
  // bytes into the palette leaves 25 of them.
  BmpOptions full8 = Palette8();
  full8.Palette = PaddedPalette(256);
  full8.ColoursUsed = 0;
  const std::vector<std::uint8_t> good8 = WriteBmp(colour, Palette8());
  const std::vector<std::uint8_t> goodRle8 = WriteBmp(colour, Palette8(1));
  std::vector<std::uint8_t> badIndex = good8;
  // The data offset is 54 + 8 * 4 = 86, small enough for its lowest byte to hold it whole. The
  // byte changed is thus the first stored pixel.
  badIndex.at(good8[DataOffsetField]) = 8;  // the palette has entries 0..7
  // 30000 x 2000 24-bit pixels declared (180 MB) in a file of 66 bytes.
  std::vector<std::uint8_t> huge = Patched32(Patched32(good24, WidthField, 30000), HeightField, 2000);

  struct Case {
    std::string name;
    std::vector<std::uint8_t> file;
    const char* message;
    std::string reason;
  };
  // Most cases change one thing in a good file, so that the check named in the reason is the one
  // that fires. The signature 0x4142 is stored low byte first as "BA", with only its second letter
  // wrong. The height 0x80000000 is the lowest signed 32-bit value, which has no positive
  // counterpart to negate it to. A side of 8193 passes the width and height checks and fails only
  // by the product. In the RLE4 case 0x19 holds the indexes 1 and 9, and 9 is past the eight
  // entries.
  const std::vector<Case> cases = {
      {"ten bytes", Cut(good24, 10), shortFile, "file header cut short"},
      {"thirteen bytes", Cut(good24, 13), shortFile, "file header cut short"},
      {"file header only", Cut(good24, 14), shortFile, "info header cut short"},
      {"wrong signature", Patched16(good24, 0, 0x4142), invalid, "signature is not BM"},
      {"data offset past limit", Patched32(good24, DataOffsetField, 0x7FFFFFFF), invalid, "data offset past limit"},
      {"header size 41", Patched32(good24, HeaderSizeField, 41), invalid, "header size 41 unknown"},
      {"info header cut short", Cut(good24, 34), shortFile, "info header cut short"},
      {"width 0", Patched32(good24, WidthField, 0), invalid, "width 0"},
      {"negative width", Patched32(good24, WidthField, static_cast<std::uint32_t>(-5)), invalid, "width negative"},
      {"width over limit", Patched32(good24, WidthField, 32769), invalid, "width over limit"},
      {"height 0", Patched32(good24, HeightField, 0), invalid, "height 0"},
      {"top-down height over limit", Patched32(good24, HeightField, static_cast<std::uint32_t>(-32769)), invalid,
       "height over limit"},
      {"lowest height", Patched32(good24, HeightField, 0x80000000u), invalid, "height over limit"},
      {"pixel count over limit", Patched32(Patched32(good24, WidthField, 8193), HeightField, 8193), invalid,
       "pixel count over limit"},
      {"zero planes", Patched16(good24, PlanesField, 0), invalid, "planes 0, not 1"},
      {"bit depth 7", Patched16(good24, BitsField, 7), invalid, "bit depth 7 unsupported"},
      {"compression 4", Patched32(good24, CompressionField, 4), invalid, "compression 4 unknown"},
      {"RLE8 with 24 bits", Patched32(good24, CompressionField, 1), invalid, "compression 1 with bit depth 24"},
      {"RLE4 with 8 bits", Patched32(good8, CompressionField, 2), invalid, "compression 2 with bit depth 8"},
      {"bit fields with 24 bits", Patched32(good24, CompressionField, 3), invalid, "compression 3 with bit depth 24"},
      {"top-down RLE8", Patched32(goodRle8, HeightField, static_cast<std::uint32_t>(-3)), invalid,
       "top-down rows with RLE"},
      {"masks cut short", Cut(good16, MasksStart + 6), shortFile, "bit field masks cut short"},
      {"red mask not contiguous", Patched32(good16, MasksStart, 0xF801), invalid, "red mask not contiguous"},
      {"blue mask not contiguous", Patched32(good16, MasksStart + 8, 0x0015), invalid, "blue mask not contiguous"},
      {"palette larger than 8 bits allow", Patched32(good8, ColoursUsedField, 257), invalid,
       "palette larger than the bit depth allows"},
      {"palette cut short", Cut(WriteBmp(colour, full8), MasksStart + 100), shortFile, "palette cut short"},
      {"palette index past the palette", badIndex, invalid, "palette index past the palette"},
      {"data offset past end", Patched32(good24, DataOffsetField, static_cast<std::uint32_t>(good24.size() + 1)),
       shortFile, "data offset past end"},
      {"pixel data cut short", Cut(good24, good24.size() - 1), shortFile, "pixel data cut short"},
      {"huge declared size in a tiny file", huge, shortFile, "pixel data cut short"},
      {"RLE run past the row", Rle8({6, 1, 0, 1}), invalid, "RLE pixels past the image"},
      {"RLE absolute block past the row", Rle8({3, 1, 0, 3, 1, 2, 3, 0, 0, 1}), invalid, "RLE pixels past the image"},
      {"RLE delta past the row", Rle8({0, 2, 6, 0, 0, 1}), invalid, "RLE delta past the image"},
      {"RLE delta past the top", Rle8({0, 2, 0, 4, 0, 1}), invalid, "RLE delta past the image"},
      {"RLE end of line past the top", Rle8({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), invalid, "RLE end of line past the image"},
      {"RLE run above the top row", Rle8({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}), invalid, "RLE pixels past the image"},
      {"RLE index past the palette", Rle8({1, 8, 0, 1}), invalid, "palette index past the palette"},
      {"RLE4 nibble past the palette", WriteBmpRaw(5, 3, [] { BmpOptions o = Palette8(2); o.BitsPerPixel = 4; return o; }(),
                                                   {2, 0x19, 0, 1}),
       invalid, "palette index past the palette"},
      {"RLE stream without end of bitmap", Cut(goodRle8, goodRle8.size() - 2), shortFile, "RLE stream cut short"},
      {"RLE absolute block cut short", Rle8({0, 5, 1, 2}), shortFile, "RLE stream cut short"},
      {"RLE delta cut short", Rle8({0, 2, 1}), shortFile, "RLE stream cut short"},
      {"RLE data offset past end", Patched32(goodRle8, DataOffsetField, static_cast<std::uint32_t>(goodRle8.size() + 1)),
       shortFile, "data offset past end"},
  };

  const std::string goodPath = TestFilePath("previous.bmp");
  WriteFile(goodPath, good24);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // A new bitmap with the good image for each case, so a load that damages it cannot affect the
    // cases after it.
    TBitmap bitmap;
    bitmap.LoadFromFile(goodPath);
    const std::string path = TestFilePath("bad-" + std::to_string(i) + ".bmp");
    WriteFile(path, c.file);
    const LoadOutcome outcome = LoadExpectingFailure(bitmap, path);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.reason, c.reason);
    // Checked after the throw: a load that changed the size or some pixels before it failed would
    // show here.
    ExpectHolds(bitmap, colour);
  }
}

// The message must repeat the name exactly as passed: a relative name is not made absolute, and an
// empty one leaves the message ending in a space.
TEST(BitmapLoad, NamesThatCannotBeOpenedAreReportedAsGiven) {
  const std::string missing = TestFilePath("no-such-file.bmp");
  // Clears a leftover from an earlier run; removing a file that does not exist is no error.
  std::filesystem::remove(missing);
  // The file "x" is never written; its parent is the test directory, which TestFilePath has just
  // created.
  const std::string directory = std::filesystem::path(TestFilePath("x")).parent_path().string();
  const std::vector<std::string> names = {missing, directory, "", "relative-missing.bmp"};
  const std::string goodPath = TestFilePath("previous-open.bmp");
  WriteFile(goodPath, WriteBmp(ColourImage(), BmpOptions{}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TBitmap bitmap;
    bitmap.LoadFromFile(goodPath);
    EXPECT_EQ(LoadExpectingFailure(bitmap, name).message, "Cannot open file " + name);
    ExpectHolds(bitmap, ColourImage());
  }
}

// Zero bytes are a valid empty image, while the ten-byte file in the table above is an error.
TEST(BitmapLoad, EmptyFileReplacesTheImageWithAnEmptyOne) {
  const std::string goodPath = TestFilePath("previous-empty.bmp");
  const std::string emptyPath = TestFilePath("empty.bmp");
  WriteFile(goodPath, WriteBmp(ColourImage(), BmpOptions{}));
  WriteFile(emptyPath, {});
  TBitmap bitmap;
  // Loaded first so that the zero size below proves a replacement and not just the state of a new
  // bitmap.
  bitmap.LoadFromFile(goodPath);
  bitmap.LoadFromFile(emptyPath);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_TRUE(bitmap.Empty());
  // With no pixels at all, even (0, 0) lies outside.
  EXPECT_EQ(bitmap.Pixel(0, 0), OutsideColour);
}

TEST(BitmapLoad, PixelQueryAnswersOutsideColourBeyondEveryEdge) {
  const std::string path = TestFilePath("contract.bmp");
  WriteFile(path, WriteBmp(ColourImage(), BmpOptions{}));
  TBitmap bitmap;
  bitmap.LoadFromFile(path);
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  struct Probe {
    int x;
    int y;
    std::uint32_t expected;
  };
  // The outside value is written as a number, not as OutsideColour, so a change of that constant
  // fails here. The probes take the first position past each edge, and three corners inside:
  // black, red and white at different corners would show rows or columns in the wrong order.
  const std::vector<Probe> probes = {
      {-1, 0, 0xFFFFFFFFu}, {w, 0, 0xFFFFFFFFu},     {0, h, 0xFFFFFFFFu},  {0, -1, 0xFFFFFFFFu},
      {w - 1, h, 0xFFFFFFFFu}, {0, 0, K},             {w - 1, 0, R},        {w - 1, h - 1, W},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    EXPECT_EQ(bitmap.Pixel(p.x, p.y), p.expected);
  }
}

}  // namespace
