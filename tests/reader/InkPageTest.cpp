// The refined reading's 1-bit page against the 32-bit page it replaces:
// on every preparation route, the marks labelled from one are exactly the
// marks labelled from the other.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/Workspace.h"
#include "imaging/PageLoad.h"
#include "imaging/PixConversion.h"
#include "segmentation/InkRuns.h"

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(std::string(ZERDALI_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A grey page with levels just off white, which are ink when read as
// decoded, on a width that is not a whole number of words.
std::vector<std::uint8_t> GreyPgm() {
  const int width = 77, height = 41;
  std::string bytes = "P5\n77 41\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bytes += static_cast<char>((x * 7 + y * 13) % 11 == 0 ? 254 : (x / 9 + y / 5) % 3 == 0 ? 40 : 255);
  }
  return {bytes.begin(), bytes.end()};
}

struct Labelled {
  PreparedPage Prepared;
  InkMarks Marks;
  std::string Refused;  // the preparation's message, for a page it refuses
};

Labelled Load(const std::vector<std::uint8_t>& bytes, PageOptions options, bool inkPage) {
  options.InkPage = inkPage;
  Labelled labelled;
  try {
    labelled.Prepared = PageFile(bytes).Load(0, options);
  } catch (const std::exception& error) {
    labelled.Refused = error.what();
    return labelled;
  }
  if (labelled.Prepared.Ink) {
    EXPECT_TRUE(Workspace.WorkImage->Empty());  // no 4-byte page beside the 1-bit one
    labelled.Marks = LabelInkRuns(InkBitsOf(labelled.Prepared.Ink.get()));
  } else {
    labelled.Marks = LabelInkRuns(*Workspace.WorkImage);
  }
  return labelled;
}

TEST(InkPage, SameMarksAsTheBitmapOnEveryRoute) {
  // Option words and their values ("" for none).
  const std::vector<std::vector<std::string>> choices = {
      {}, {"--binarize", "none"}, {"--binarize", "otsu", "--deskew", "off"}, {"--binarize", "140"},
      {"--binarize", "sauvola"}, {"--fit", ""}};
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pages = {
      {"grey pgm", GreyPgm()},
      {"colour with alpha", FileBytes("assets/icons/zerdali-256.png")},
      {"16-bit rgba", FileBytes("fuzz/corpus-png/rgba-16bit.png")},
      {"grey scan", FileBytes("docs/grey-scan.png")},
      {"jpeg", FileBytes("tests/data/layout/serif-line-scan.jpg")},
      {"gif", FileBytes("fuzz/corpus-reader/small.gif")},
      {"tiff", FileBytes("fuzz/corpus-reader/two-pages.tif")},
      {"grey bmp", FileBytes("fuzz/corpus-read/grey-and-frame.bmp")},
      {"1-bit bmp", FileBytes("fuzz/corpus-read/word-1bit.bmp")},
  };
  int inkPages = 0, refused = 0;
  for (const auto& [name, bytes] : pages) {
    ASSERT_FALSE(bytes.empty()) << name;
    for (const auto& words : choices) {
      PageOptions options;
      std::string trace = name;
      for (std::size_t w = 0; w + 1 < words.size(); w += 2) {
        trace += " " + words[w] + " " + words[w + 1];
        ASSERT_EQ(ApplyPageOption(options, words[w], words[w + 1].empty() ? nullptr : words[w + 1].c_str()), "");
      }
      SCOPED_TRACE(trace);
      const Labelled bitmap = Load(bytes, options, false);
      const Labelled bits = Load(bytes, options, true);
      ASSERT_FALSE(bitmap.Prepared.Ink);
      EXPECT_EQ(bits.Refused, bitmap.Refused);
      if (!bitmap.Refused.empty()) {
        ++refused;
        continue;
      }
      inkPages += bits.Prepared.Ink ? 1 : 0;
      EXPECT_EQ(bits.Prepared.Geometry.ReadWidth, bitmap.Prepared.Geometry.ReadWidth);
      EXPECT_EQ(bits.Prepared.BlackAndWhite.Method, bitmap.Prepared.BlackAndWhite.Method);
      EXPECT_EQ(bits.Marks.Width, bitmap.Marks.Width);
      EXPECT_EQ(bits.Marks.Height, bitmap.Marks.Height);
      EXPECT_EQ(bits.Marks.Boxes, bitmap.Marks.Boxes);
      EXPECT_EQ(bits.Marks.FirstRun, bitmap.Marks.FirstRun);
      EXPECT_EQ(bits.Marks.InkCount, bitmap.Marks.InkCount);
      ASSERT_EQ(bits.Marks.Runs.size(), bitmap.Marks.Runs.size());
      for (std::size_t r = 0; r < bits.Marks.Runs.size(); ++r) {
        const InkRun &a = bits.Marks.Runs[r], &b = bitmap.Marks.Runs[r];
        ASSERT_EQ(std::tie(a.Y, a.X0, a.X1), std::tie(b.Y, b.X0, b.X1)) << "run " << r;
      }
    }
  }
  // Every page read but a BMP read as decoded took the 1-bit route.
  EXPECT_LE(refused, 6);
  EXPECT_GE(inkPages + refused, static_cast<int>(pages.size() * choices.size()) - 4);
}

}  // namespace
