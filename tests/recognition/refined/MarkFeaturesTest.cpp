// A mark's features on tiny marks whose grid shares and proportions are
// worked out by hand, and the rules that make them the mark's own: blank
// rows and columns around the ink change nothing, and a mark without ink
// has no features.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recognition/refined/BoxProportion.h"
#include "recognition/refined/InkGrid.h"
#include "recognition/refined/InvariantRoots.h"
#include "recognition/refined/MarkFeatures.h"

namespace {

// Rows of '#' (ink) and '.' as a mark.
MarkPixels Mark(const std::vector<std::string>& rows) {
  MarkPixels mark;
  mark.Height = static_cast<int>(rows.size());
  mark.Width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) mark.Ink.push_back(c == '#');
  }
  return mark;
}

TEST(InkGridTest, SharesOfTinyMarks) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int side;
    std::vector<float> shares;  // row by row
  };
  const Case cases[] = {
      // Each pixel is one cell, stretched twice in each direction.
      {"L on 2 x 2", {"#.", "##"}, 2, {1, 0, 1, 1}},
      // One row, two cell rows: the pixel's row covers both.
      {"left half of 2 x 1", {"#."}, 2, {1, 0, 1, 0}},
      // The middle pixel of 3 x 3 spans [2, 4) of cells [0, 3) and [3, 6):
      // one unit in each of the four, over areas of 9.
      {"centre of 3 x 3", {"...", ".#.", "..."}, 2, {1.0f / 9, 1.0f / 9, 1.0f / 9, 1.0f / 9}},
      // Three cells over two columns: column 0 spans [0, 3) against cells
      // [0, 2), [2, 4), [4, 6): overlaps 2, 1 and 0 over widths of 2.
      {"thirds of 2 x 1", {"#."}, 3, {1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0}},
      {"full ink", {"###", "###"}, 2, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MarkPixels mark = Mark(c.rows);
    std::vector<float> shares(static_cast<std::size_t>(c.side * c.side), -1.0f);
    InkGrid(mark.Ink.data(), mark.Width, mark.Width, mark.Height, c.side, shares.data());
    EXPECT_EQ(shares, c.shares);
  }
}

TEST(BoxProportionTest, LogOfWidthOverHeight) {
  EXPECT_EQ(LogProportion(1, 1), 0.0f);
  EXPECT_EQ(LogProportion(2, 1), static_cast<float>(std::log(2.0)));
  EXPECT_EQ(LogProportion(1, 4), static_cast<float>(-std::log(4.0)));
}

TEST(InvariantRootsTest, SignedRootsOfEachDegree) {
  EXPECT_FLOAT_EQ(SignedRoot(-0.0016f, 4), -0.2f);
  EXPECT_FLOAT_EQ(SignedRoot(0.25f, 2), 0.5f);
  EXPECT_FLOAT_EQ(SignedRoot(-0.008f, 3), -0.2f);
  EXPECT_EQ(SignedRoot(0.3f, 1), 0.3f);
  EXPECT_EQ(SignedRoot(0.0f, 4), 0.0f);
  EXPECT_EQ(SignedRoot(std::numeric_limits<float>::quiet_NaN(), 2), 0.0f);
  EXPECT_EQ(SignedRoot(std::numeric_limits<float>::infinity(), 2), 0.0f);
}

TEST(MarkFeaturesTest, BlankAroundTheInkChangesNothing) {
  const MarkPixels tight = Mark({"##.", ".#.", ".##"});
  const MarkPixels framed = Mark({".....", "..##.", "...#.", "...##", "....."});
  const MarkFeatures a = ComputeMarkFeatures(tight, 6, LineLevels{});
  const MarkFeatures b = ComputeMarkFeatures(framed, 6, LineLevels{});
  ASSERT_EQ(a.Count, FeatureCount(6));
  EXPECT_EQ(a.Values, b.Values);
  // The box is the ink's: 3 x 3 in both, so the proportion is 0.
  EXPECT_EQ(a.Values[ProportionIndex], 0.0f);
}

TEST(MarkFeaturesTest, NoInkOrAWrongSizeHasNoFeatures) {
  EXPECT_EQ(ComputeMarkFeatures(Mark({"...", "..."}), 6, LineLevels{}).Count, 0);
  MarkPixels short_ = Mark({"##", "##"});
  short_.Ink.pop_back();
  EXPECT_EQ(ComputeMarkFeatures(short_, 6, LineLevels{}).Count, 0);
  EXPECT_EQ(ComputeMarkFeatures(MarkPixels{}, 6, LineLevels{}).Count, 0);
}

}  // namespace
