// Whole reads of small drawn images: which final component number each
// pixel gets, the quirks of the decision table and of MergeLabels included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Workspace.h"
#include "tests/segmentation/TestPicture.h"

namespace {

struct Member {
  int X;
  int Y;
  int Number;  // final component number, 0 for none
};

// One drawn image and the whole result expected of it. LabelCount is one more than the number of
// components, so 2 means a single component and 1 means none.
struct LabelingCase {
  std::string Name;
  std::vector<std::string> Rows;
  std::string Error;  // "" when the read runs to the end
  int LabelCount;
  std::vector<Member> Members;  // every other cell of the image must hold 0
};

// The message expected when no group ends up with a number; each case that uses it has a
// LabelCount of 1 and no members.
const std::string NoComponent = "Division by zero";

// In the drawings '#' is black, 'o' the class other and '.' white. The border is special. Ink
// starting in row 0 or column 0 takes label 0, which counts as no component, and a group merged
// with 0 loses its number as well. The last column and last row get no label: the line over
// columns 5 to 11 of a 12 wide image has members only up to column 10. In the shape that stays
// split, (6, 4) and (7, 3) touch at a corner and still carry the numbers 1 and 2.
const std::vector<LabelingCase> LabelingCases = {
    {"one black pixel",
     {".....",
      ".....",
      "..#..",
      ".....",
      "....."},
     "", 2, {{2, 2, 1}}},
    {"corner touching down to the right",
     {"......",
      "......",
      "..#...",
      "...#..",
      "......",
      "......"},
     "", 2, {{2, 2, 1}, {3, 3, 1}}},
    {"corner touching down to the left",
     {"......",
      "......",
      "...#..",
      "..#...",
      "......",
      "......"},
     "", 2, {{3, 2, 1}, {2, 3, 1}}},
    {"numbers follow raster order, not column order",
     {"........",
      ".....#..",
      "........",
      ".#......",
      "........"},
     "", 3, {{5, 1, 1}, {1, 3, 2}}},
    {"U shape whose arms meet at the bottom",
     {".......",
      ".#...#.",
      ".#...#.",
      ".#####.",
      "......."},
     "", 2,
     {{1, 1, 1}, {5, 1, 1}, {1, 2, 1}, {5, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 1}, {4, 3, 1}, {5, 3, 1}}},
    {"connected shape that stays split",
     {"............",
      "............",
      "...#.....#..",
      "..#..#.###..",
      "...##.#.....",
      "............",
      "............"},
     "", 3,
     {{3, 2, 1}, {2, 3, 1}, {5, 3, 1}, {3, 4, 1}, {4, 4, 1}, {6, 4, 1},
      {9, 2, 2}, {7, 3, 2}, {8, 3, 2}, {9, 3, 2}}},
    {"vertical line from row 0 takes label 0",
     {"..........#.........",
      "..........#.........",
      "..........#.........",
      "..........#.........",
      "..........#.........",
      "..........#.........",
      "....................",
      "...................."},
     NoComponent, 1, {}},
    {"horizontal line from column 0 takes label 0",
     {"..........",
      "..........",
      "#####.....",
      "..........",
      ".........."},
     NoComponent, 1, {}},
    {"merge with 0 through the last column",
     {"..........",
      ".........#",
      ".......##.",
      "..........",
      ".........."},
     NoComponent, 1, {}},
    {"line to the last column stops before it",
     {"............",
      "............",
      ".....#######",
      "............",
      "............"},
     "", 2, {{5, 2, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1}, {9, 2, 1}, {10, 2, 1}}},
    {"vertical line reaching the last row",
     {"......",
      "......",
      "..#...",
      "..#...",
      "..#...",
      "..#..."},
     "", 2, {{2, 2, 1}, {2, 3, 1}, {2, 4, 1}}},
    {"left neighbour of the class other stops the label",
     {"..........",
      ".###o###..",
      ".........."},
     "", 2, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}}},
    {"single pixel of the class other",
     {".....",
      ".....",
      "..o..",
      ".....",
      "....."},
     "", 2, {{2, 2, 1}}},
    {"other up-left of black merges with white up-right",
     {"........",
      "...o....",
      "....#...",
      "........",
      "........"},
     NoComponent, 1, {}},
    {"black up-left of other",
     {"........",
      "...#....",
      "....o...",
      "........",
      "........"},
     "", 2, {{3, 1, 1}, {4, 2, 1}}},
    {"group merged into 0 gets no number",
     {"..........",
      "...o......",
      "....#..#..",
      "..........",
      ".........."},
     "", 2, {{7, 2, 1}}},
    {"image two columns wide has no inner region",
     {"##",
      "##",
      "##",
      "##"},
     NoComponent, 1, {}},
};

TEST(Labeling, DrawnImagesGetTheirComponentNumbers) {
  for (const LabelingCase& c : LabelingCases) {
    SCOPED_TRACE(c.Name);
    LoadPicture(c.Rows);
    // The read works on the picture just loaded and fills LabelCount and the label cells, so it
    // has to run before the checks below. A wrong message is only noted, and the remaining checks
    // and cases still run.
    EXPECT_EQ(ReadMessage(), c.Error);
    EXPECT_EQ(Workspace.LabelCount, c.LabelCount);

    const int width = static_cast<int>(c.Rows.front().size());
    const int height = static_cast<int>(c.Rows.size());
    // Starting from 0 everywhere makes the unlisted cells count too: a label on a white or border
    // cell fails just as a missing one does. Cells are indexed row by row, so member (3, 3) of a 6
    // wide image is entry 3 * 6 + 3 = 21.
    std::vector<int> expected(static_cast<std::size_t>(width * height), 0);
    for (const Member& m : c.Members) expected[static_cast<std::size_t>(m.Y * width + m.X)] = m.Number;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(LabelCell(x, y), expected[static_cast<std::size_t>(y * width + x)])
            << "cell (" << x << ", " << y << ")";
      }
    }
  }
}

// Five strokes joined right to left, one row lower each time, leave the
// chain 5 -> 4 -> 3 -> 2 -> 1 in LabelMap. Three lookups from the top
// entry reach only 2, so the first cell of the last stroke (label 5, the
// only cell that keeps it) becomes a component of its own.
TEST(Labeling, LongMergeChainLeavesOneCellApart) {
  // Row 1 starts the strokes in columns 1, 3, 5, 7 and 9 as labels 1 to 5. Row 2 then joins 5 to
  // 4, row 3 joins 4 to 3, row 4 joins 3 to 2 and row 5 joins 2 to 1. The order matters: each join
  // comes after the one to its right, so it lowers a label that a higher one already points to.
  const std::vector<std::string> rows = {
      "............",
      ".#.#.#.#.#..",
      ".#.#.#.###..",
      ".#.#.###.#..",
      ".#.###.#.#..",
      ".###.#.#.#..",
      ".#.#.#.#.#..",
      "............"};
  LoadPicture(rows);
  ASSERT_EQ(ReadMessage(), "");
  // Two components plus one: the large shape and the single cell.
  EXPECT_EQ(Workspace.LabelCount, 3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool ink = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
      // The cell at (9, 1) gets 2 because numbers follow raster order and (1, 1), in the same row,
      // comes first.
      const int expected = !ink ? 0 : (x == 9 && y == 1) ? 2 : 1;
      EXPECT_EQ(LabelCell(x, y), expected) << "cell (" << x << ", " << y << ")";
    }
  }
}

// A smaller image after a larger one: the cells inside it are cleared
// before labeling, the ones outside keep their stale labels.
TEST(Labeling, ClearsOnlyTheImagesArea) {
  // The black square covers columns and rows 1 to 6, so it leaves labels both inside and outside
  // the 4 x 4 image that follows.
  LoadWhitePage(8, 8);
  FillBlack(1, 1, 6, 6);
  ASSERT_EQ(ReadMessage(), "");
  ASSERT_EQ(LabelCell(1, 1), 1);
  // Both cells must hold a label now, or the checks after the second read would say nothing about
  // clearing.
  ASSERT_EQ(LabelCell(5, 5), 1);

  LoadPicture({"....",
               "....",
               "..#.",
               "...."});
  ASSERT_EQ(ReadMessage(), "");
  EXPECT_EQ(Workspace.LabelCount, 2);
  // This cell held 1 and is white in the new image, so a 0 here shows that it was cleared.
  EXPECT_EQ(LabelCell(1, 1), 0);
  EXPECT_EQ(LabelCell(2, 2), 1);
  // Column 5 and row 5 lie outside the 4 x 4 image, so the 1 is left from the first read. Code
  // that looks at label cells must therefore stay within the current image's width and height.
  EXPECT_EQ(LabelCell(5, 5), 1);
}

}  // namespace
