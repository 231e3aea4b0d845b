// The recognition workspace's shape (widths, counts, field order), its zero
// start in static storage, ResetBounds and the column-major label cell, and
// the colour classes every stage relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Colour.h"
#include "core/Workspace.h"

namespace {

// A second static instance: zero-initialised exactly as Workspace is, but
// untouched by any other test in this program.
RecognitionWorkspace FreshWorkspace;

TEST(Workspace, MembersHaveTheirDeclaredSizesAndTypes) {
  // Five 4-byte fields without padding. The offsets are checked as well because swapping two
  // fields would leave the size at 20 but change what a braced list such as {3, 4, 5, 6, 77}
  // fills.
  EXPECT_EQ(sizeof(ComponentBox), 20u);
  EXPECT_EQ(offsetof(ComponentBox, MinX), 0u);
  EXPECT_EQ(offsetof(ComponentBox, MinY), 4u);
  EXPECT_EQ(offsetof(ComponentBox, MaxX), 8u);
  EXPECT_EQ(offsetof(ComponentBox, MaxY), 12u);
  EXPECT_EQ(offsetof(ComponentBox, OrderKey), 16u);

  // 2000 columns of 2000 cells. A label stays below 3000, so it fits the 16-bit cell.
  EXPECT_EQ(FreshWorkspace.LabelGrid.size(), 4'000'000u);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  EXPECT_TRUE((std::is_same_v<decltype(FreshWorkspace.LabelGrid)::value_type, std::int16_t>));
  // LabelMap and BoxTable are indexed by the same label, and ResetLabelTables walks both in one
  // loop, so their sizes must stay equal.
  EXPECT_EQ(FreshWorkspace.LabelMap.size(), 3000u);
  EXPECT_TRUE((std::is_same_v<decltype(FreshWorkspace.LabelMap)::value_type, std::int32_t>));
  EXPECT_EQ(FreshWorkspace.BoxTable.size(), 3000u);
  EXPECT_EQ(FreshWorkspace.TemplateTable.size(), 26u);
  EXPECT_EQ(std::tuple_size_v<HuFeatures>, 8u);
  EXPECT_TRUE((std::is_same_v<HuFeatures::value_type, float>));
  EXPECT_TRUE((std::is_same_v<decltype(FreshWorkspace.LabelCount), std::int32_t>));
  EXPECT_TRUE((std::is_same_v<decltype(FreshWorkspace.AverageWidth), std::int32_t>));
  EXPECT_TRUE((std::is_same_v<decltype(FreshWorkspace.DistanceAccumulator), float>));
}

TEST(Workspace, StaticInstanceStartsAllZero) {
  const RecognitionWorkspace& w = FreshWorkspace;
  // Generic, because the same check runs over 16-bit cells, 32-bit map entries and float features.
  const auto isZero = [](auto value) { return value == 0; };
  EXPECT_EQ(w.WorkImage, nullptr);
  EXPECT_TRUE(std::all_of(w.LabelGrid.begin(), w.LabelGrid.end(), isZero));
  EXPECT_TRUE(std::all_of(w.LabelMap.begin(), w.LabelMap.end(), isZero));
  // An all-zero box is not the empty box: with inclusive bounds it covers pixel (0, 0).
  // ResetLabelTables therefore has to run before any bounds are widened.
  EXPECT_TRUE(std::all_of(w.BoxTable.begin(), w.BoxTable.end(), [](const ComponentBox& b) {
    return b.MinX == 0 && b.MinY == 0 && b.MaxX == 0 && b.MaxY == 0 && b.OrderKey == 0;
  }));
  EXPECT_EQ(w.LabelCount, 0);
  EXPECT_EQ(w.AverageWidth, 0);
  EXPECT_TRUE(std::all_of(w.CurrentFeatures.begin(), w.CurrentFeatures.end(), isZero));
  EXPECT_EQ(w.DistanceAccumulator, 0.0f);
  for (const LetterTemplate& t : w.TemplateTable) {
    EXPECT_EQ(t.Bitmap, nullptr);
    EXPECT_TRUE(std::all_of(t.Features.begin(), t.Features.end(), isZero));
  }
  EXPECT_EQ(w.TemplateWidth, 0);
  EXPECT_EQ(w.TemplateHeight, 0);
  EXPECT_TRUE(w.ResultText.empty());
}

// The empty bounds are inverted so that the first cell replaces all four: widening by cell (12, 7)
// gives 12, 7, 12, 7. OrderKey is left as it was, so after a reset it holds an old value until
// AssignReadingOrder writes it.
TEST(Workspace, ResetBoundsEmptiesTheBoxButKeepsOrderKey) {
  ComponentBox box{3, 4, 5, 6, 77};
  ResetBounds(box);
  EXPECT_EQ(box.MinX, 10000);
  EXPECT_EQ(box.MinY, 10000);
  EXPECT_EQ(box.MaxX, -1);
  EXPECT_EQ(box.MaxY, -1);
  EXPECT_EQ(box.OrderKey, 77);
}

TEST(Workspace, LabelCellIsColumnMajor) {
  struct Case {
    int x;
    int y;
    std::size_t flatIndex;
  };
  // The flat index is x * 2000 + y, so (3, 5) is 6005 and (1999, 1999) the last cell. The pair (0,
  // 1) and (1, 0) tells the two layouts apart: row-major would swap their indexes. ClearLabelGrid
  // depends on this order when it fills a column as one run.
  const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2000}, {3, 5, 6005}, {1999, 1999, 3'999'999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    LabelCell(c.x, c.y) = 42;
    EXPECT_EQ(Workspace.LabelGrid[c.flatIndex], 42);
    // Workspace is shared by the whole test program, so the cell goes back to zero.
    LabelCell(c.x, c.y) = 0;
  }
}

TEST(Colour, OnlyExactWhiteAndExactBlackHaveTheirClass) {
  struct Case {
    std::uint32_t colour;
    ColourClass expected;
  };
  // All 32 bits count: a set top byte makes both white and black Other. NextNonWhite compares
  // whole words with WhiteColour and needs the same rule.
  const Case cases[] = {
      {0x00FFFFFF, ColourClass::White}, {0x00000000, ColourClass::Black},
      {0x00FEFEFE, ColourClass::Other},  // almost white is not background
      {0x00FFFFFE, ColourClass::Other},  {0x00000001, ColourClass::Other},
      {0xFFFFFFFF, ColourClass::Other},  // the answer outside a bitmap
      {0xFF000000, ColourClass::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    EXPECT_EQ(ClassOf(c.colour), c.expected);
    // The two shortcuts must agree with ClassOf on every row, or stages using different ones would
    // disagree about the same pixel.
    EXPECT_EQ(IsWhite(c.colour), c.expected == ColourClass::White);
    EXPECT_EQ(IsBlack(c.colour), c.expected == ColourClass::Black);
  }
}

}  // namespace
