// The refined reading's run labeling: whole 8-connected groups on drawn
// cases, the same groups as the window's labeling on real pages under its
// limit, and a page far beyond that limit labelled whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "segmentation/InkRuns.h"
#include "segmentation/Segmentation.h"
#include "tests/segmentation/TestPicture.h"

namespace {

auto Key(const PageBox& box) { return std::tie(box.MinY, box.MinX, box.MaxY, box.MaxX); }

std::vector<PageBox> Sorted(std::vector<PageBox> boxes) {
  std::sort(boxes.begin(), boxes.end(), [](const PageBox& a, const PageBox& b) { return Key(a) < Key(b); });
  return boxes;
}

TEST(InkRuns, WholeGroupsOfDrawnCases) {
  struct Case {
    const char* Name;
    std::vector<std::string> Rows;
    std::vector<PageBox> Boxes;  // in numbering order
    std::vector<std::int64_t> Ink;
  };
  const Case cases[] = {
      {"all white", {"....", "...."}, {}, {}},
      {"one pixel", {"...", ".#.", "..."}, {{1, 1, 1, 1}}, {1}},
      {"corners touch", {"#..", ".#.", "..#"}, {{0, 0, 2, 2}}, {3}},
      {"corner up-right", {"..#", ".#.", "#.."}, {{0, 0, 2, 2}}, {3}},
      // The arms meet only on the last row: one group, numbered first.
      {"U whose arms merge late", {"#...#", "#...#", "#####"}, {{0, 0, 4, 2}}, {9}},
      {"chessboard", {"#.#.", ".#.#", "#.#."}, {{0, 0, 3, 2}}, {6}},
      {"ink on every border", {"#..#", "....", "#..#"}, {{0, 0, 0, 0}, {3, 0, 3, 0}, {0, 2, 0, 2}, {3, 2, 3, 2}},
       {1, 1, 1, 1}},
      {"a gap of one column apart", {"#.#", "#.#"}, {{0, 0, 0, 1}, {2, 0, 2, 1}}, {2, 2}},
      // Numbered by the first pixel: the right group starts a row higher.
      {"numbered in raster order", {"...#", "#..#", "#..."}, {{3, 0, 3, 1}, {0, 1, 0, 2}}, {2, 2}},
      {"grey is ink too", {"o#", ".."}, {{0, 0, 1, 0}}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadPicture(c.Rows);
    const InkMarks marks = LabelInkRuns(*Workspace.WorkImage);
    EXPECT_EQ(marks.Boxes, c.Boxes);
    EXPECT_EQ(marks.InkCount, c.Ink);
    ASSERT_EQ(marks.FirstRun.size(), c.Boxes.size() + 1);
    // Every run lies in its mark's box and the runs cover the ink counted.
    for (std::size_t m = 0; m < marks.MarkCount(); ++m) {
      std::int64_t ink = 0;
      for (std::uint32_t r = marks.FirstRun[m]; r < marks.FirstRun[m + 1]; ++r) {
        const InkRun& run = marks.Runs[r];
        EXPECT_TRUE(run.X0 >= marks.Boxes[m].MinX && run.X1 <= marks.Boxes[m].MaxX && run.Y >= marks.Boxes[m].MinY &&
                    run.Y <= marks.Boxes[m].MaxY);
        ink += run.X1 - run.X0 + 1;
      }
      EXPECT_EQ(ink, marks.InkCount[m]);
    }
  }
}

// The window's groups as boxes, after its whole segmentation.
std::vector<PageBox> WindowBoxes() {
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  std::vector<PageBox> boxes;
  for (std::int32_t k = 1; k < Workspace.LabelCount; ++k) {
    const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
    boxes.push_back(PageBox{box.MinX, box.MinY, box.MaxX, box.MaxY});
  }
  return Sorted(boxes);
}

// Pages of the checkout the window reads whole: small and large marks, many merges.
const char* const PagesUnderTheWindowsLimit[] = {"samples/word.bmp",          "samples/paragraph.bmp",
                                                 "samples/full-page.bmp",     "bench/pages/dense.bmp",
                                                 "bench/pages/alphabet72.bmp", "bench/pages/large.bmp",
                                                 "tests/data/heldout/heldout-28.bmp"};

TEST(InkRuns, SameGroupsAsTheWindowOnPagesUnderItsLimit) {
  for (const char* page : PagesUnderTheWindowsLimit) {
    SCOPED_TRACE(page);
    FreshWorkImage().LoadFromFile(std::string(ZERDALI_SOURCE_DIR) + "/" + page);
    const InkMarks marks = LabelInkRuns(*Workspace.WorkImage);
    const std::vector<PageBox> window = WindowBoxes();
    EXPECT_GT(window.size(), 5u);
    EXPECT_EQ(Sorted(marks.Boxes), window);
  }
}

TEST(InkRuns, SameGroupsAsTheWindowOnRandomBlots) {
  std::mt19937 random(23);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Blots of random size on a white page with a white border: many
    // merges, corners and U shapes, but fewer groups than the window's limit.
    LoadWhitePage(120, 90);
    std::uniform_int_distribution<int> x(1, 112), y(1, 82), side(1, 7);
    const int blots = 20 + round * 5;
    for (int b = 0; b < blots; ++b) {
      const int x0 = x(random), y0 = y(random);
      FillBlack(x0, y0, std::min(118, x0 + side(random) - 1), std::min(88, y0 + side(random) - 1));
    }
    const InkMarks marks = LabelInkRuns(*Workspace.WorkImage);
    EXPECT_EQ(Sorted(marks.Boxes), WindowBoxes());
  }
}

TEST(InkRuns, PageFarBeyondTheWindowsLimitIsLabelledWhole) {
  // 4 x 4 squares every 6 pixels: 100 x 100 = 10000 groups.
  LoadWhitePage(600, 600);
  for (int row = 0; row < 100; ++row) {
    for (int column = 0; column < 100; ++column) FillBlack(column * 6 + 1, row * 6 + 1, column * 6 + 4, row * 6 + 4);
  }
  const InkMarks marks = LabelInkRuns(*Workspace.WorkImage);
  ASSERT_EQ(marks.MarkCount(), 10000u);
  EXPECT_GT(marks.MarkCount(), static_cast<std::size_t>(MaxLabels));
  EXPECT_EQ(marks.Boxes[101], (PageBox{7, 7, 10, 10}));
  EXPECT_EQ(marks.InkCount[9999], 16);
}

// The not-white pixels of image as 1-bit rows, the bits past the width
// mostly set, in a pattern that differs by row: they are padding and must
// read as nothing.
std::vector<std::uint32_t> BitsOf(const TBitmap& image, InkBits& bits) {
  bits.Width = image.Width();
  bits.Height = image.Height();
  bits.WordsPerRow = static_cast<std::size_t>(image.Width() + 31) / 32 + 1;  // a spare word as well
  std::vector<std::uint32_t> words(bits.WordsPerRow * static_cast<std::size_t>(image.Height()), 0);
  for (int y = 0; y < image.Height(); ++y) {
    std::uint32_t* row = words.data() + static_cast<std::size_t>(y) * bits.WordsPerRow;
    for (int x = 0; x < image.Width(); ++x) {
      if (!IsWhite(image.Row(y)[x])) row[x >> 5] |= 0x80000000u >> (x & 31);
    }
    for (int x = image.Width(); x < static_cast<int>(bits.WordsPerRow) * 32; ++x) {
      if ((x + y) % 3 != 0) row[x >> 5] |= 0x80000000u >> (x & 31);
    }
  }
  bits.Words = words.data();
  return words;
}

// The 1-bit labeling gives exactly the bitmap's marks: runs, boxes, ink
// and numbering; and CountInkRuns counts those runs.
void ExpectSameAsFromBits(const TBitmap& image) {
  InkBits bits;
  const std::vector<std::uint32_t> words = BitsOf(image, bits);
  const InkMarks fromColours = LabelInkRuns(image);
  const InkMarks fromBits = LabelInkRuns(bits);
  EXPECT_EQ(fromBits.Width, fromColours.Width);
  EXPECT_EQ(fromBits.Height, fromColours.Height);
  EXPECT_EQ(fromBits.Boxes, fromColours.Boxes);
  EXPECT_EQ(fromBits.FirstRun, fromColours.FirstRun);
  EXPECT_EQ(fromBits.InkCount, fromColours.InkCount);
  ASSERT_EQ(fromBits.Runs.size(), fromColours.Runs.size());
  // Counted without labeling, padding bits ignored, the same runs.
  EXPECT_EQ(CountInkRuns(bits), fromColours.Runs.size());
  EXPECT_EQ(CountInkRuns(image), fromColours.Runs.size());
  for (std::size_t r = 0; r < fromBits.Runs.size(); ++r) {
    const InkRun &a = fromBits.Runs[r], &b = fromColours.Runs[r];
    ASSERT_EQ(std::tie(a.Y, a.X0, a.X1), std::tie(b.Y, b.X0, b.X1)) << "run " << r;
  }
}

TEST(InkRuns, OneBitRowsGiveTheSameMarks) {
  // Widths around word boundaries: runs that cross words, end on the last
  // bit of a word or at the page's edge.
  const std::vector<std::string> edges[] = {
      {"#"},
      {std::string(31, '#') + "." + std::string(33, '#'), std::string(32, '.') + "#" + std::string(32, '.')},
      {std::string(64, '#'), "#" + std::string(62, '.') + "#"},
      {std::string(33, '.'), "o" + std::string(31, '.') + "#"},
  };
  for (const auto& rows : edges) {
    SCOPED_TRACE(rows.front());
    LoadPicture(rows);
    ExpectSameAsFromBits(*Workspace.WorkImage);
  }
  for (const char* page : PagesUnderTheWindowsLimit) {
    SCOPED_TRACE(page);
    FreshWorkImage().LoadFromFile(std::string(ZERDALI_SOURCE_DIR) + "/" + page);
    ExpectSameAsFromBits(*Workspace.WorkImage);
  }
  std::mt19937 random(24);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Blots reaching every border, on widths across word sizes.
    const int width = 60 + round * 3, height = 50;
    LoadWhitePage(width, height);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), side(1, 9);
    for (int b = 0; b < 30 + round * 4; ++b) {
      const int x0 = x(random), y0 = y(random);
      FillBlack(x0, y0, std::min(width - 1, x0 + side(random) - 1), std::min(height - 1, y0 + side(random) - 1));
    }
    ExpectSameAsFromBits(*Workspace.WorkImage);
  }
}

}  // namespace
