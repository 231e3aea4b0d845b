// Word gaps from one line's gaps: the split follows the line's own type.
#include <gtest/gtest.h>

#include <vector>

#include "layout/Words.h"

namespace {

TEST(WordGapThreshold, SplitsEachLineByItsOwnGaps) {
  struct Case {
    const char* Name;
    std::vector<std::int32_t> Gaps;
    std::int32_t LetterHeight;
    double Threshold;
  };
  const Case cases[] = {
      {"the documented example", {2, 3, 3, 14, 2}, 40, 8.5},
      // Word gaps of uneven width still fall in one class.
      {"uneven word gaps", {1, 2, 6, 3, 15, 25, 2, 4}, 40, 10.5},
      // Wide letters leave small gaps: no average width moves the split.
      {"tight letters", {0, 1, 0, 1, 16, 0, 17}, 40, 8.5},
      {"one word: no step, the fallback", {2, 3, 4, 3}, 40, 16.0},
      {"no gaps", {}, 40, 16.0},
      // A step below a fifth of the letter height is a letter gap however wide.
      {"steps too low", {0, 0, 6, 7}, 40, 16.0},
      // A narrow space after a slanted letter (MY ANOTHER) is still a space.
      {"narrow space near letter gaps", {0, 2, 3, 5, 6, 6, 9, 11, 13, 15}, 26, 7.5},
      {"a step of one column splits nothing", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 26, 10.4},
      // Letters drawn 13 columns apart, half a letter height, one narrow I
      // further: one kind of gap, no word gap.
      {"letters set loosely", {13, 13, 13, 18, 13, 13, 13, 13}, 26, 19.0},
      // 9 pt Helvetica Narrow at 150 dpi: letter gaps 1-3, word gaps 4-7,
      // no step of two columns between them.
      {"two sizes of gap one column apart",
       {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 5, 5, 5, 6, 6, 6, 6, 7}, 14, 3.5},
      {"one word in small type", {1, 1, 2, 2, 2, 3, 3, 1, 2, 3, 2}, 14, 5.6},
      // 9 pt Liberation Sans Narrow at 150 dpi: a few word gaps as narrow
      // as the widest letter gaps, the rest one to four columns wider.
      {"word gaps overlapping the letter gaps",
       {2, 1, 1, 5, 2, 3, 2, 1, 5, 1, 2, 2, 2, 5, 0, 2, 2, 5, 1, 0, 1, 6, 2, 1, 1, 2, 1, 5, 1, 2, 2, 4, 1, 6, 1, -1,
        0, 1, 5, 2, 0, 1, 5, 2, 0, 1, 3, 2, 1, 5, 1, 2, 3, 6, 2, 7, 2, 2, 3, 2, 2, 2, 5, 1, 2, 5, 2, 3, 3, 6, 2, 3,
        2, 2, 5, 2, 2, 6, 2, 2, 2, 6, 1, 2, 0, 3, 1},
       13, 3.5},
      // Liberation Sans 72 px, the alphabet run on without a space: a step
      // of two at 10, but the wider gaps are no letter gap and a space.
      {"letters alone, gaps spread wide",
       {11, 13, 8, 11, 8, 8, 12, 8, 9, 7, 9, 7, 6, 8, 6, 0, 2, 4, 3, 3, 7, 8, 9, 8, 9, 7, 11, 13, 8, 12, 8, 7, 12}, 50, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DOUBLE_EQ(WordGapThreshold(c.Gaps, c.LetterHeight), c.Threshold);
  }
}

}  // namespace

namespace {

TEST(MonospacedPitch, FoundOnlyWhereTheLettersStandInEvenCells) {
  struct Case {
    const char* Name;
    std::vector<double> Middles;
    double Pitch;
  };
  const Case cases[] = {
      {"the documented example", {5, 15, 25, 35, 55, 65}, 10},
      // 9 pt at 150 dpi: cells of 11.25 pixels placed to the pixel; the
      // pitch is the letters' mean step.
      {"small type placed to the pixel", {5, 16, 28, 39, 51, 62, 73, 96, 107}, 79.0 / 7},
      // groff's Courier at 200 dpi, justified: short words, spaces of 2.2
      // to 2.5 cells.
      {"a justified monospaced line", {10, 28, 46, 64, 83, 124, 142, 184, 202, 220, 261}, 127.0 / 7},
      // Liberation Sans Narrow at 150 dpi: letters of a width, but a space
      // a cell and a third.
      {"narrow capitals with narrow spaces", {6, 18, 31, 45, 59, 79, 93, 107, 121}, 0},
      // Capitals of a proportional face: I and M beside A and O.
      {"proportional capitals", {6, 17, 24, 31, 45, 58, 67, 77, 84}, 0},
      {"too few letters to tell", {5, 15, 25, 35, 45}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DOUBLE_EQ(MonospacedPitch(c.Middles), c.Pitch);
  }
}

}  // namespace
