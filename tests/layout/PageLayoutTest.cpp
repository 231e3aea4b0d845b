// The page stage over lines drawn from a 5 x 7 letter pattern scaled by 4,
// scored by a scorer that knows those patterns: a part of a letter, two
// letters together or a letter with a speck score worse than a letter
// alone, as any classifier's would.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "layout/PageLayout.h"
#include "platform/Bitmap.h"
#include "segmentation/InkRuns.h"

namespace {

constexpr int Scale = 4;
constexpr int Rows = 7;  // a letter's rows; Q hangs one more

const std::map<char, std::vector<std::string>> Patterns = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#...#", "#..#.", ".##.#", "....#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

// Pixel mismatches of the mark against a letter's pattern at Scale, laid
// top left; a size difference counts as mismatched area.
int Mismatch(const MarkPixels& mark, const std::vector<std::string>& rows) {
  const int width = static_cast<int>(rows[0].size()) * Scale;
  const int height = static_cast<int>(rows.size()) * Scale;
  int differ = 0;
  for (int y = 0; y < std::max(height, mark.Height); ++y) {
    for (int x = 0; x < std::max(width, mark.Width); ++x) {
      const bool pattern = x < width && y < height && rows[y / Scale][x / Scale] == '#';
      const bool ink = x < mark.Width && y < mark.Height && mark.Ink[y * mark.Width + x] != 0;
      differ += pattern != ink;
    }
  }
  return differ;
}

MarkScore PatternScore(const MarkPixels& mark, const LineLevels&) {
  MarkScore best;
  best.Score = -static_cast<double>(INT_MAX);
  for (const auto& [letter, rows] : Patterns) {
    const double score = -Mismatch(mark, rows);
    if (score > best.Score) {
      best.Score = score;
      best.Class = static_cast<std::uint8_t>(letter - 'A');
    }
  }
  best.Confidence = best.Score == 0 ? 100 : 10;
  return best;
}

// What a line holds: letters of the patterns and spaces, each letter one
// unit after the last, a space four units; '+' puts the next letter right
// against the last (a touching pair), '!' breaks the last letter's row 4
// (a broken letter), '|' takes out the last letter's middle column (a
// letter broken down its height), '.' draws a one-unit speck below the
// line's middle.
struct Drawn {
  int Width = 0;
  std::vector<std::pair<int, int>> Ink;  // (x, y) of each unit square
};

Drawn DrawLine(const std::string& line, int top) {
  Drawn drawn;
  int x = 2;
  int lastLeft = 0;
  for (const char c : line) {
    if (c == ' ') {
      x += 3;
    } else if (c == '+') {
      x -= 1;
    } else if (c == '!') {
      std::erase_if(drawn.Ink, [&](const auto& unit) { return unit.second == top + 4 && unit.first >= lastLeft; });
    } else if (c == '|') {
      std::erase_if(drawn.Ink, [&](const auto& unit) { return unit.first == lastLeft + 2 && unit.second >= top; });
    } else if (c == '.') {
      drawn.Ink.emplace_back(x, top + 9);
      x += 2;
    } else {
      const std::vector<std::string>& rows = Patterns.at(c);
      for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int k = 0; k < 5; ++k) {
          if (rows[r][k] == '#') drawn.Ink.emplace_back(x + k, top + r);
        }
      }
      lastLeft = x;
      x += 6;
    }
  }
  drawn.Width = x;
  return drawn;
}

// lines one under another, pitch units apart.
TBitmap DrawPage(const std::vector<std::string>& lines, int pitch) {
  std::vector<Drawn> drawn;
  int width = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    drawn.push_back(DrawLine(lines[l], 2 + static_cast<int>(l) * pitch));
    width = std::max(width, drawn.back().Width + 2);
  }
  TBitmap page;
  page.SetSize(width * Scale, (4 + static_cast<int>(lines.size()) * pitch) * Scale);
  for (const Drawn& line : drawn) {
    for (const auto& [ux, uy] : line.Ink) {
      for (int y = 0; y < Scale; ++y) {
        for (int x = 0; x < Scale; ++x) page.SetPixel(ux * Scale + x, uy * Scale + y, 0);
      }
    }
  }
  return page;
}

TEST(PageLayout, LinesWordsAndLettersAsDrawn) {
  struct Case {
    const char* Name;
    std::vector<std::string> Lines;
    int Pitch;  // in units; letters are 7 high
    std::string Text;
    std::size_t Cuts, Joins, Specks;
  };
  const Case cases[] = {
      {"plain words", {"HELLO", "TO THE"}, 10, "HELLO\nTO THE", 0, 0, 0},
      {"touching pair", {"L+A TO"}, 10, "LA TO", 1, 0, 0},
      {"touching three", {"HE T+L+A"}, 10, "HE TLA", 1, 0, 0},
      {"touching four", {"HE L+A+T+E"}, 10, "HE LATE", 1, 0, 0},
      {"broken letter", {"HOT!EL"}, 10, "HOTEL", 0, 1, 0},
      {"letter broken down its height", {"TO|E"}, 10, "TOE", 0, 1, 0},
      {"speck between words", {"HE . LO"}, 10, "HE LO", 0, 0, 1},
      {"wide gap is one space", {"AT      TO"}, 10, "AT TO", 0, 0, 0},
      {"hanging Q stays in its line", {"QAT", "TEA"}, 9, "QAT\nTEA", 0, 0, 0},
      {"tight lines", {"VAT", "HOLE", "TOE"}, 8, "VAT\nHOLE\nTOE", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const InkMarks marks = LabelInkRuns(DrawPage(c.Lines, c.Pitch));
    const PageLayout layout = LayOutPage(marks, PatternScore, CharacterSet::Capitals);
    EXPECT_EQ(LayoutText(layout, false), c.Text);
    EXPECT_EQ(layout.Lines.size(), c.Lines.size());
    EXPECT_EQ(layout.Cuts.size(), c.Cuts);
    EXPECT_EQ(layout.Joins.size(), c.Joins);
    EXPECT_EQ(layout.Specks.size(), c.Specks);
  }
}

TEST(PageLayout, OneLineJoinsTheLinesWithSpaces) {
  const InkMarks marks = LabelInkRuns(DrawPage({"HE", "LO", "AT"}, 10));
  EXPECT_EQ(LayoutText(LayOutPage(marks, PatternScore, CharacterSet::Capitals), true), "HE LO AT");
}

TEST(PageLayout, CutPartsAndJoinedMarksKeepTheirBoxes) {
  const InkMarks touching = LabelInkRuns(DrawPage({"L+A"}, 10));
  const PageLayout cut = LayOutPage(touching, PatternScore, CharacterSet::Capitals);
  ASSERT_EQ(cut.Cuts.size(), 1u);
  ASSERT_EQ(cut.Cuts[0].Parts.size(), 2u);
  // L spans units 2..6 and A 7..11, touching along L's foot: the cut
  // falls between them, where the thin stretch of the foot ends.
  EXPECT_EQ(cut.Cuts[0].Whole, (PageBox{8, 8, 47, 35}));
  EXPECT_EQ(cut.Cuts[0].Parts[0], (PageBox{8, 8, 27, 35}));
  EXPECT_EQ(cut.Cuts[0].Parts[1], (PageBox{28, 8, 47, 35}));

  const InkMarks broken = LabelInkRuns(DrawPage({"HT!"}, 10));
  const PageLayout joined = LayOutPage(broken, PatternScore, CharacterSet::Capitals);
  ASSERT_EQ(joined.Joins.size(), 1u);
  // T at units 8..12; its stem broken at row 4 leaves a foot of two rows.
  EXPECT_EQ(joined.Joins[0].Joined, (PageBox{32, 8, 51, 35}));
  EXPECT_EQ(joined.Joins[0].Marks[1], (PageBox{40, 28, 43, 35}));
  EXPECT_EQ(LayoutText(joined, false), "HT");
}

TEST(PageLayout, EmptyPageHasNoLines) {
  TBitmap page;
  page.SetSize(40, 30);
  const PageLayout layout = LayOutPage(LabelInkRuns(page), PatternScore, CharacterSet::Capitals);
  EXPECT_TRUE(layout.Lines.empty());
  EXPECT_EQ(LayoutText(layout, false), "");
}

}  // namespace
