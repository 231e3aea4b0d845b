// Blocks and their reading order over marks laid out as letters (boxes
// only: the cut reads nothing else), rules and grids found by their shape,
// and quarter turns of marks and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/Blocks.h"
#include "layout/Orientation.h"
#include "layout/Rules.h"

namespace {

constexpr int LetterWidth = 10;
constexpr int LetterHeight = 14;
constexpr int LetterGap = 3;
constexpr int WordGap = 8;

// A page of letter boxes: each line a run of words, each word of letters.
struct BoxPage {
  InkMarks Marks;
  BoxPage() {
    Marks.Width = 1000;
    Marks.Height = 1000;
    Marks.FirstRun.push_back(0);
  }
  void Add(const PageBox& box) {
    Marks.Boxes.push_back(box);
    Marks.InkCount.push_back(static_cast<std::int64_t>(box.Width()) * box.Height() / 2);
    Marks.FirstRun.push_back(0);
  }
  // words: letters per word, left to right from x at row y.
  std::vector<std::uint32_t> Line(int x, int y, const std::vector<int>& words) {
    std::vector<std::uint32_t> added;
    for (const int letters : words) {
      for (int l = 0; l < letters; ++l) {
        added.push_back(static_cast<std::uint32_t>(Marks.MarkCount()));
        Add(PageBox{x, y, x + LetterWidth - 1, y + LetterHeight - 1});
        x += LetterWidth + LetterGap;
      }
      x += WordGap - LetterGap;
    }
    return added;
  }
  // A column of lines 22 rows apart, each of the given words.
  std::vector<std::uint32_t> Column(int x, int y, int lines, const std::vector<int>& words) {
    std::vector<std::uint32_t> added;
    for (int l = 0; l < lines; ++l) {
      const std::vector<std::uint32_t> line = Line(x, y + 22 * l, words);
      added.insert(added.end(), line.begin(), line.end());
    }
    return added;
  }
};

std::vector<MarkBlock> Blocks(const InkMarks& marks) {
  const PageRules rules = FindRules(marks, LetterHeight);
  return FindBlocks(marks, rules, MeasureSpacing(marks, rules.IsRule));
}

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> marks) {
  std::sort(marks.begin(), marks.end());
  return marks;
}

TEST(FindBlocks, BlocksInTheOrderAPersonReadsThem) {
  struct Case {
    std::string Name;
    BoxPage Page;
    std::vector<std::vector<std::uint32_t>> Expected;  // each block's marks
  };
  std::vector<Case> cases;
  {
    // Lines level across the gutter, as a typesetter sets them.
    Case c{"two columns, lines level", {}, {}};
    c.Expected.push_back(c.Page.Column(20, 20, 8, {5, 4, 6, 5}));
    c.Expected.push_back(c.Page.Column(20 + 290 + 40, 20, 8, {6, 5, 4, 5}));
    cases.push_back(std::move(c));
  }
  {
    Case c{"title, two columns, footer", {}, {}};
    c.Expected.push_back(c.Page.Line(200, 20, {5, 6}));
    c.Expected.push_back(c.Page.Column(20, 80, 6, {5, 4, 6, 5}));
    c.Expected.push_back(c.Page.Column(350, 80, 6, {6, 5, 4, 5}));
    c.Expected.push_back(c.Page.Line(220, 260, {4, 4}));
    cases.push_back(std::move(c));
  }
  {
    // The left column's last paragraph starts below the right column's
    // end, after a paragraph gap: it stays in its column, a block of its
    // own before the right column.
    Case c{"a paragraph below the other column's end", {}, {}};
    // A title, so the page has no gutter all the way down.
    c.Expected.push_back(c.Page.Line(200, 20, {5, 6}));
    c.Expected.push_back(c.Page.Column(20, 80, 6, {5, 4, 6, 5}));
    c.Expected.push_back(c.Page.Column(20, 80 + 22 * 6 + 16, 2, {5, 4, 6, 5}));
    c.Expected.push_back(c.Page.Column(350, 80, 5, {6, 5, 4, 5}));
    cases.push_back(std::move(c));
  }
  {
    // Cells of one line, level and ragged: read row by row, cell by cell.
    Case c{"a table without rules", {}, {}};
    for (int row = 0; row < 4; ++row) {
      const int y = 20 + 30 * row;
      c.Expected.push_back(c.Page.Line(20, y, {row % 2 ? 3 : 6}));
      c.Expected.push_back(c.Page.Line(200, y, {4, row % 2 ? 2 : 5}));
      c.Expected.push_back(c.Page.Line(400, y, {row % 3 + 2}));
    }
    cases.push_back(std::move(c));
  }
  {
    // Lines far apart but evenly: one block, as the page has no other gap.
    Case c{"one column of widely spaced lines", {}, {}};
    c.Expected.push_back({});
    for (int l = 0; l < 6; ++l) {
      const std::vector<std::uint32_t> line = c.Page.Line(20, 20 + 60 * l, {5, 7, 3, 6});
      c.Expected.back().insert(c.Expected.back().end(), line.begin(), line.end());
    }
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<MarkBlock> blocks = Blocks(c.Page.Marks);
    ASSERT_EQ(blocks.size(), c.Expected.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("block " + std::to_string(b));
      EXPECT_EQ(Sorted(blocks[b].Marks), Sorted(c.Expected[b]));
    }
  }
}

TEST(FindRules, RulesAndGridsByTheirShapeAlone) {
  struct Case {
    const char* Name;
    PageBox Box;
    double Fill;  // of its box
    bool Rule;
  };
  const Case cases[] = {
      {"a horizontal rule", {0, 100, 399, 102}, 1.0, true},
      {"a vertical rule", {500, 0, 502, 300}, 1.0, true},
      {"a dash", {0, 0, 20, 3}, 1.0, false},
      {"a letter", {0, 0, 9, 13}, 0.4, false},
      {"a thick bar", {0, 0, 399, 13}, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BoxPage page;
    page.Line(600, 600, {5, 5, 5});  // the letters that set the measure
    page.Marks.Boxes.push_back(c.Box);
    page.Marks.InkCount.push_back(static_cast<std::int64_t>(c.Fill * c.Box.Width() * c.Box.Height()));
    page.Marks.FirstRun.push_back(0);
    const PageRules rules = FindRules(page.Marks, LetterHeight);
    EXPECT_EQ(rules.IsRule.back(), c.Rule);
    EXPECT_EQ(rules.Rules.size(), c.Rule ? 1u : 0u);
  }
}

TEST(FindRules, AGridIsKnownByItsBordersAndCutsTheTableIntoRows) {
  // A frame 3 cells wide and 2 high drawn as runs, with a letter in each cell.
  InkMarks marks;
  marks.Width = 400;
  marks.Height = 200;
  marks.FirstRun.push_back(0);
  const int x0 = 10, y0 = 10, x1 = 310, y1 = 110;
  for (int y = y0; y <= y1; ++y) {
    const bool border = y - y0 < 2 || y == y0 + 50 || y == y0 + 51 || y1 - y < 2;
    if (border) {
      marks.Runs.push_back(InkRun{y, x0, x1});
    } else {
      for (const int x : {x0, x0 + 100, x0 + 200, x1 - 1}) marks.Runs.push_back(InkRun{y, x, x + 1});
    }
  }
  marks.FirstRun.push_back(static_cast<std::uint32_t>(marks.Runs.size()));
  marks.Boxes.push_back(PageBox{x0, y0, x1, y1});
  marks.InkCount.push_back(0);
  for (const InkRun& run : marks.Runs) marks.InkCount.back() += run.X1 - run.X0 + 1;
  std::vector<PageBox> letters;
  for (int row = 0; row < 2; ++row) {
    for (int cell = 0; cell < 3; ++cell) letters.push_back(PageBox{x0 + 40 + 100 * cell, y0 + 18 + 50 * row, x0 + 49 + 100 * cell, y0 + 31 + 50 * row});
  }
  for (const PageBox& box : letters) {
    marks.Boxes.push_back(box);
    marks.InkCount.push_back(70);
    marks.FirstRun.push_back(static_cast<std::uint32_t>(marks.Runs.size()));
  }
  const PageRules rules = FindRules(marks, LetterHeight);
  ASSERT_EQ(rules.Rules.size(), 1u);
  EXPECT_TRUE(rules.Rules[0].Grid);
  const std::vector<MarkBlock> blocks = FindBlocks(marks, rules, MeasureSpacing(marks, rules.IsRule));
  ASSERT_EQ(blocks.size(), 6u);  // the cells, row by row
  for (std::uint32_t b = 0; b < 6; ++b) EXPECT_EQ(blocks[b].Marks, std::vector<std::uint32_t>{b + 1});
}

TEST(QuarterTurns, MarksAndBoxesGoBackWhereTheyLay) {
  // An L of 3 x 4 pixels: asymmetric, so each turn differs.
  MarkPixels l;
  l.Width = 3;
  l.Height = 4;
  l.Ink = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1};
  const MarkPixels once = TurnedClockwise(l, 1);
  // Turned clockwise its foot points down and its stem lies along the top.
  EXPECT_EQ(once.Width, 4);
  EXPECT_EQ(once.Height, 3);
  EXPECT_EQ(once.Ink, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(TurnedClockwise(TurnedClockwise(once, 2), 1).Ink, l.Ink);
  EXPECT_EQ(TurnedClockwise(l, 2).Ink, TurnedClockwise(once, 1).Ink);

  // A box on a 40 x 30 page, turned, comes back where it was.
  const int width = 40, height = 30;
  const PageBox box{3, 5, 9, 20};
  for (int quarters = 1; quarters < 4; ++quarters) {
    SCOPED_TRACE(quarters);
    // Where the box lies on the turned page: its pixels turned one by one.
    PageBox turned;
    for (int y = box.MinY; y <= box.MaxY; ++y) {
      for (int x = box.MinX; x <= box.MaxX; ++x) {
        int tx = x, ty = y, w = width, h = height;
        for (int q = 0; q < quarters; ++q) {
          const int nx = h - 1 - ty, ny = tx;
          tx = nx;
          ty = ny;
          std::swap(w, h);
        }
        turned = Enclosing(turned, PageBox{tx, ty, tx, ty});
      }
    }
    EXPECT_EQ(UnturnBox(turned, quarters, width, height), box);
  }
}

}  // namespace
