// Boxes, keys and the sorted order after whole reads of white pages with
// filled boxes; the average width; the sort on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Workspace.h"
#include "segmentation/Segmentation.h"
#include "tests/segmentation/TestPicture.h"

namespace {

struct Rect {
  int X0, Y0, X1, Y1;
};

struct SortedBox {
  int MinX, MinY, MaxX, MaxY, OrderKey;
};

struct OrderCase {
  std::string Name;
  int Width;
  int Height;
  std::vector<Rect> Ink;
  std::vector<SortedBox> Expected;  // BoxTable[1 ..] after the read
};

void ExpectBox(const ComponentBox& box, const SortedBox& expected) {
  EXPECT_EQ(box.MinX, expected.MinX);
  EXPECT_EQ(box.MinY, expected.MinY);
  EXPECT_EQ(box.MaxX, expected.MaxX);
  EXPECT_EQ(box.MaxY, expected.MaxY);
  EXPECT_EQ(box.OrderKey, expected.OrderKey);
}

void ExpectEmptyBox(const ComponentBox& box) {
  EXPECT_EQ(box.MinX, 10000);
  EXPECT_EQ(box.MinY, 10000);
  EXPECT_EQ(box.MaxX, -1);
  EXPECT_EQ(box.MaxY, -1);
}

// Two boxes of one line 30 wide at x 4..8 and 20..24 when nothing else
// is drawn; a border pixel above moves top and the pitch.
const Rect FirstLine{4, 10, 8, 15};
const Rect SecondLine{20, 25, 24, 30};

const std::vector<OrderCase> OrderCases = {
    {"two lines 100 wide, top 10 and second 40",
     100, 70, {{0, 10, 0, 28}, {90, 12, 98, 28}, {2, 40, 8, 60}},
     {{90, 12, 98, 28, 94}, {2, 40, 8, 60, 155}}},
    {"101 wide: half a pixel dropped from the line start",
     101, 40, {{50, 5, 60, 10}, {2, 20, 4, 25}},
     {{50, 5, 60, 10, 55}, {2, 20, 4, 25, 154}}},
    {"one line is ordered by centre alone",
     40, 20, {{30, 3, 32, 8}, {10, 5, 12, 10}, {20, 7, 21, 12}},
     {{10, 5, 12, 10, 11}, {20, 7, 21, 12, 20}, {30, 3, 32, 8, 31}}},
    {"equal keys keep component order",
     20, 16, {{5, 3, 15, 3}, {5, 4, 5, 13}, {15, 4, 15, 13}, {6, 13, 14, 13}, {10, 8, 10, 8}, {2, 10, 3, 11}},
     {{2, 10, 3, 11, 2}, {5, 3, 15, 13, 10}, {10, 8, 10, 8, 10}}},
    {"no border pixel", 30, 40, {FirstLine, SecondLine}, {{4, 10, 8, 15, 6}, {20, 25, 24, 30, 67}}},
    {"pixel in row 0 is the first line",
     30, 40, {{7, 0, 7, 0}, FirstLine, SecondLine}, {{4, 10, 8, 15, 51}, {20, 25, 24, 30, 112}}},
    {"pixel in column 0 is the first line",
     30, 40, {{0, 2, 0, 2}, FirstLine, SecondLine}, {{4, 10, 8, 15, 51}, {20, 25, 24, 30, 157}}},
    {"pixel in the last column is the first line",
     30, 40, {{29, 2, 29, 2}, FirstLine, SecondLine}, {{4, 10, 8, 15, 51}, {20, 25, 24, 30, 157}}},
    {"uneven line spacing uses the band the centre falls in",
     30, 60, {FirstLine, {20, 20, 24, 25}, {10, 50, 14, 55}},
     {{4, 10, 8, 15, 6}, {20, 20, 24, 25, 67}, {10, 50, 14, 55, 192}}},
    {"frame down one side: no white row, all in line 0",
     30, 40, {{0, 0, 0, 39}, {4, 5, 8, 10}, {20, 20, 24, 25}, {10, 30, 12, 35}},
     {{4, 5, 8, 10, 6}, {10, 30, 12, 35, 11}, {20, 20, 24, 25, 22}}},
    {"first line reaching the last row: no white row, all in line 0",
     30, 20, {{4, 2, 8, 19}, {20, 12, 24, 16}, {12, 5, 14, 8}},
     {{4, 2, 8, 18, 6}, {12, 5, 14, 8, 13}, {20, 12, 24, 16, 22}}},
};

TEST(ReadingOrder, ReadSortsBoxesByKey) {
  for (const OrderCase& c : OrderCases) {
    SCOPED_TRACE(c.Name);
    LoadWhitePage(c.Width, c.Height);
    for (const Rect& r : c.Ink) FillBlack(r.X0, r.Y0, r.X1, r.Y1);
    ASSERT_EQ(ReadMessage(), "");
    ASSERT_EQ(Workspace.LabelCount, static_cast<int>(c.Expected.size()) + 1);
    for (std::size_t k = 0; k < c.Expected.size(); ++k) {
      SCOPED_TRACE("entry " + std::to_string(k + 1));
      ExpectBox(Workspace.BoxTable[k + 1], c.Expected[k]);
    }
    ExpectEmptyBox(Workspace.BoxTable[c.Expected.size() + 1]);
  }
}

// The worked example with the later line first in the table: the keys
// come from the boxes alone and the sort puts the upper box first.
TEST(ReadingOrder, SortPutsTheUpperLineFirst) {
  LoadWhitePage(100, 70);
  FillBlack(0, 10, 0, 28);  // top 10; second line starts at 40
  FillBlack(2, 40, 8, 60);
  Workspace.LabelCount = 3;
  Workspace.BoxTable[1] = {2, 40, 8, 60, 0};
  Workspace.BoxTable[2] = {90, 12, 98, 28, 0};
  AssignReadingOrder();
  EXPECT_EQ(Workspace.BoxTable[1].OrderKey, 155);
  EXPECT_EQ(Workspace.BoxTable[2].OrderKey, 94);

  SortComponents();
  ExpectBox(Workspace.BoxTable[1], {90, 12, 98, 28, 94});
  ExpectBox(Workspace.BoxTable[2], {2, 40, 8, 60, 155});
}

// Entries outside 1 .. LabelCount-1 are never moved.
TEST(ReadingOrder, SortLeavesOtherEntriesAlone) {
  Workspace.LabelCount = 4;
  Workspace.BoxTable[0] = {0, 0, 0, 0, 99};
  Workspace.BoxTable[1] = {1, 1, 1, 1, 30};
  Workspace.BoxTable[2] = {2, 2, 2, 2, 20};
  Workspace.BoxTable[3] = {3, 3, 3, 3, 10};
  Workspace.BoxTable[4] = {4, 4, 4, 4, 0};
  SortComponents();
  EXPECT_EQ(Workspace.BoxTable[0].OrderKey, 99);
  EXPECT_EQ(Workspace.BoxTable[1].MinX, 3);
  EXPECT_EQ(Workspace.BoxTable[2].MinX, 2);
  EXPECT_EQ(Workspace.BoxTable[3].MinX, 1);
  EXPECT_EQ(Workspace.BoxTable[4].MinX, 4);
}

struct WidthCase {
  std::string Name;
  std::vector<int> Widths;  // MaxX - MinX of one bar each
  int AverageWidth;
};

TEST(AverageWidth, TruncatedMeanOfBoxWidths) {
  const std::vector<WidthCase> cases = {
      {"10, 11, 12", {10, 11, 12}, 11},
      {"10, 11 drops the half", {10, 11}, 10},
      {"one component", {7}, 7},
      {"one pixel is width 0", {0}, 0},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int bars = static_cast<int>(c.Widths.size());
    LoadWhitePage(20, 2 * bars + 3);
    for (int i = 0; i < bars; ++i) FillBlack(2, 2 + 2 * i, 2 + c.Widths[static_cast<std::size_t>(i)], 2 + 2 * i);
    ASSERT_EQ(ReadMessage(), "");
    ASSERT_EQ(Workspace.LabelCount, bars + 1);
    EXPECT_EQ(Workspace.AverageWidth, c.AverageWidth);
  }
}

// A read resets every entry's bounds but not OrderKey: after a read with
// five components, one with two leaves entries 3 .. 5 as empty boxes that
// still carry their old keys.
TEST(ReadingOrder, LaterEntriesAreEmptyBoxesAfterASmallerRead) {
  LoadWhitePage(30, 10);
  for (int i = 0; i < 5; ++i) FillBlack(2 + 5 * i, 3, 4 + 5 * i, 5);
  ASSERT_EQ(ReadMessage(), "");
  ASSERT_EQ(Workspace.LabelCount, 6);
  const int oldKeyOfEntry3 = Workspace.BoxTable[3].OrderKey;
  ASSERT_EQ(oldKeyOfEntry3, 13);

  LoadWhitePage(30, 10);
  FillBlack(2, 3, 4, 5);
  FillBlack(12, 3, 14, 5);
  ASSERT_EQ(ReadMessage(), "");
  ASSERT_EQ(Workspace.LabelCount, 3);
  ExpectBox(Workspace.BoxTable[1], {2, 3, 4, 5, 3});
  ExpectBox(Workspace.BoxTable[2], {12, 3, 14, 5, 13});
  for (int k = 3; k <= 5; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    ExpectEmptyBox(Workspace.BoxTable[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(Workspace.BoxTable[3].OrderKey, oldKeyOfEntry3);
}

}  // namespace
