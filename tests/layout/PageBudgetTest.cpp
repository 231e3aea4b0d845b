// The page stage's cost and its budget. Cost is counted, not timed: the
// scorer here counts what it is asked to score, and a page twice as wide
// and high must cost at most four times as much.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "layout/PageLayout.h"
#include "platform/Bitmap.h"
#include "segmentation/InkRuns.h"

namespace {

// Every mark rejected, a wider one scoring better: each narrow stroke then
// gains by every join with its neighbour, the worst case for the joins.
struct CountingScorer {
  std::uint64_t Scores = 0;
  std::uint64_t Pixels = 0;
  LineMarkScorer Scorer() {
    return [this](const MarkPixels& pixels, const LineLevels&) {
      ++Scores;
      Pixels += static_cast<std::uint64_t>(pixels.Width) * static_cast<std::uint64_t>(pixels.Height);
      return MarkScore{0, pixels.Width - 1e6, 0, true};
    };
  }
};

// 1 px vertical lines every 2 columns, or 1 px dots every 2 px each way.
TBitmap Strokes(int side, bool dots) {
  TBitmap page;
  page.SetSize(side, side);
  for (int y = 0; y < side; y += dots ? 2 : 1) {
    for (int x = 0; x < side; x += 2) page.SetPixel(x, y, 0);
  }
  return page;
}

TEST(PageStageCost, GrowsNoFasterThanThePageArea) {
  for (const bool dots : {false, true}) {
    SCOPED_TRACE(dots ? "dots" : "vertical strokes");
    CountingScorer small, large;
    // Large enough that a join's reach (a sixth of the letter height, here
    // the page's) is not what bounds it.
    const PageLayout smallLayout = LayOutPage(LabelInkRuns(Strokes(300, dots)), small.Scorer(), CharacterSet::Every, PageBudget{0, 0});
    const PageLayout largeLayout = LayOutPage(LabelInkRuns(Strokes(600, dots)), large.Scorer(), CharacterSet::Every, PageBudget{0, 0});
    ASSERT_GT(small.Scores, 0u);
    // Four times the area, four times the marks: a little over 4 for the
    // lines' ends, 8 when a join's box grows along the line.
    EXPECT_LE(static_cast<double>(large.Scores) / static_cast<double>(small.Scores), 4.4);
    EXPECT_LE(static_cast<double>(large.Pixels) / static_cast<double>(small.Pixels), 4.4);
    EXPECT_EQ(largeLayout.CutBy, BudgetLimit::None);
    EXPECT_GT(largeLayout.MarksScored, smallLayout.MarksScored);
  }
}

// Five rows of four 6 x 8 blocks set like letters: one paragraph of five
// lines of four marks, each mark costing one.
TBitmap Rows() {
  TBitmap page;
  page.SetSize(60, 100);
  for (int row = 0; row < 5; ++row) {
    for (int block = 0; block < 4; ++block) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 6; ++x) page.SetPixel(10 + 9 * block + x, 10 + 13 * row + y, 0);
      }
    }
  }
  return page;
}

TEST(PageBudget, LinesPastTheBudgetAreNotReadAndTheNoteSaysSo) {
  struct Case {
    const char* Name;
    PageBudget Budget;
    std::size_t Lines;
    std::uint64_t Scores;
    BudgetLimit CutBy;
    std::string Note;
  };
  const Case cases[] = {
      {"the default", PageBudget{}, 5, 20, BudgetLimit::None, ""},
      {"no bound", PageBudget{0, 0}, 5, 20, BudgetLimit::None, ""},
      {"just enough", PageBudget{20, 0}, 5, 20, BudgetLimit::None, ""},
      {"two lines and a half", PageBudget{10, 0}, 2, 8, BudgetLimit::Marks,
       "read to the page stage's budget of 10 marks scored: the first 2 of 5 lines (--max-marks 0 reads it whole)"},
      {"less than a line", PageBudget{3, 0}, 0, 0, BudgetLimit::Marks,
       "read to the page stage's budget of 3 marks scored: the first 0 of 5 lines (--max-marks 0 reads it whole)"},
  };
  const InkMarks marks = LabelInkRuns(Rows());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CountingScorer counter;
    const PageLayout layout = LayOutPage(marks, counter.Scorer(), CharacterSet::Every, c.Budget);
    EXPECT_EQ(layout.Lines.size(), c.Lines);
    EXPECT_EQ(counter.Scores, c.Scores);
    EXPECT_EQ(layout.MarksScored, c.Scores);
    EXPECT_EQ(layout.CutBy, c.CutBy);
    EXPECT_EQ(layout.CutNote, c.Note);
  }
}

TEST(PageBudget, JoinsStopWhenTheMarksAreSpentAndTheClockStopsTheStage) {
  // The strokes' whole marks take the budget: each line is read as marks,
  // no join tried.
  const InkMarks strokes = LabelInkRuns(Strokes(40, false));
  CountingScorer whole;
  const PageLayout unbounded = LayOutPage(strokes, whole.Scorer(), CharacterSet::Every, PageBudget{0, 0});
  ASSERT_FALSE(unbounded.Joins.empty());
  CountingScorer bounded;
  const PageLayout spent = LayOutPage(strokes, bounded.Scorer(), CharacterSet::Every, PageBudget{20, 0});
  EXPECT_EQ(bounded.Scores, 20u);
  EXPECT_TRUE(spent.Joins.empty());
  EXPECT_EQ(spent.CutBy, BudgetLimit::Marks);
  EXPECT_EQ(spent.CutNote,
            "read to the page stage's budget of 20 marks scored: broken and touching letters not looked for from line 1 of 1 "
            "(--max-marks 0 reads it whole)");

  // A nanosecond is gone before the second line is scored.
  CountingScorer timed;
  const PageLayout late = LayOutPage(LabelInkRuns(Rows()), timed.Scorer(), CharacterSet::Every, PageBudget{0, 1e-9});
  EXPECT_LT(late.Lines.size(), 5u);
  EXPECT_EQ(late.CutBy, BudgetLimit::Seconds);
  EXPECT_EQ(late.CutNote.substr(0, 46), "read to the page stage's budget of 1 seconds: ");
  EXPECT_EQ(late.CutNote.substr(late.CutNote.size() - 32), "(--max-seconds 0 reads it whole)");
}

TEST(ScoringCost, OneMarkAndOneMoreForEachThousandPixels) {
  EXPECT_EQ(ScoringCost(1, 1), 1u);
  EXPECT_EQ(ScoringCost(32, 31), 1u);
  EXPECT_EQ(ScoringCost(32, 32), 2u);
  EXPECT_EQ(ScoringCost(64, 32), 3u);
  EXPECT_EQ(ScoringCost(10000, 10000), 1u + 100000000u / 1024u);
  EXPECT_EQ(MostRuns(PageBudget{}), 6 * DefaultMostMarks);
  EXPECT_EQ(MostRuns(PageBudget{0, 0}), 0u);
  EXPECT_EQ(MostRuns(PageBudget{10, 0}), 6 * DefaultMostMarks);
  EXPECT_EQ(MostRuns(PageBudget{2 * DefaultMostMarks, 0}), 12 * DefaultMostMarks);
  EXPECT_EQ(TooManyRunsMessage(50000001, PageBudget{}),
            "50000001 runs of ink, more than the page stage's 6000000: dense noise, dots or hatching rather than text "
            "(--max-marks 8333334 reads it)");
  EXPECT_EQ(MarksPastBudgetMessage(3000000, PageBudget{}),
            "3000000 marks, more than the page stage's budget of 1000000 marks scored (--max-marks 3000000 reads it)");
  // The default shrinks with the page; a budget given stays as it is.
  EXPECT_EQ(ForPage(PageBudget{}, 20000, 20000).MostMarks, DefaultMostMarks);
  EXPECT_EQ(ForPage(PageBudget{}, 2000, 2000).MostMarks, 2000u * 2000u / 200u + 131072u);
  EXPECT_EQ(ForPage(PageBudget{50, 0, false}, 2000, 2000).MostMarks, 50u);
  EXPECT_EQ(ForPage(PageBudget{0, 0}, 2000, 2000).MostMarks, 0u);
}

}  // namespace
