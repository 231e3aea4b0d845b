// What the page stage may spend on one page: marks scored and seconds. A
// page of many marks (dense noise, dots, text too small to read) costs time
// in proportion to what is scored, so the stage counts each score as it
// goes and stops at the budget; a default no ordinary page meets, and 0 for
// no bound. The count is the same on every machine; the seconds are a
// last guard.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/MarkScore.h"

// An ordinary page scores a few thousand marks; this many takes the scorer
// about fifteen seconds on one core.
inline constexpr std::uint64_t DefaultMostMarks = 1'000'000;
inline constexpr double DefaultMostSeconds = 20;

// A score's cost grows with its box: one mark, and one more for each
// PixelsAMark pixels of the box (the features cost about 5 ns a pixel over
// about 6 us a mark).
inline constexpr std::int64_t PixelsAMark = 1024;

// Runs of ink the labeling may hold for each mark of the budget: the runs'
// memory, about 30 bytes each, kept near 2 bytes a pixel of a full page
// (6 million runs by default; a 10000 x 10000 page of 30 px letters has 5).
inline constexpr std::uint64_t RunsAMark = 6;

// The default budget of a page by its size: its marks' memory (200 to 400
// bytes each through the page stage) kept near 2 bytes a pixel and 64 MiB.
inline constexpr std::uint64_t PixelsAMarkOfMemory = 200;
inline constexpr std::uint64_t MarksOfMemoryAnyPage = 131072;

struct PageBudget {
  std::uint64_t MostMarks = DefaultMostMarks;  // 0: no bound
  double MostSeconds = DefaultMostSeconds;     // 0: no bound
  bool ByPage = true;  // MostMarks is the default, made smaller for a small page (ForPage)
};

// ForPage(budget, width, height): the budget for a page of that size: the
// default's MostMarks no more than a 200th of the page's pixels and 131072
// (a 2000 x 2000 page: 151072; 10000 x 10000: 631072); a budget given
// (ByPage false) as it is.
PageBudget ForPage(const PageBudget& budget, int width, int height);

// MarksPastBudgetMessage(marks, budget): "3000000 marks, more than the page
// stage's budget of 1000000 marks scored (--max-marks 3000000 reads it)".
std::string MarksPastBudgetMessage(std::uint64_t marks, const PageBudget& budget);

// What stopped the stage before the page was read whole.
enum class BudgetLimit { None, Marks, Seconds };

// ScoringCost(width, height): what one score of a box of that size counts,
// in marks. Example: 1 for a 32 x 31 box, 3 for 64 x 32.
std::uint64_t ScoringCost(std::int32_t width, std::int32_t height);

// MostRuns(budget): the runs of ink a page may have to be labelled,
// RunsAMark for each mark of the budget or of the default if that is more;
// 0 for no bound.
std::uint64_t MostRuns(const PageBudget& budget);

// TooManyRunsMessage(runs, budget): why a page of that many runs is not
// labelled, and the --max-marks that would let it be: "50000000 runs of
// ink, more than the page stage's 6000000: dense noise, dots or hatching
// rather than text (--max-marks 8333334 reads it)".
std::string TooManyRunsMessage(std::uint64_t runs, const PageBudget& budget);

// BudgetedScorer(score, budget)
// Scores through score while the budget lasts. Past it, or once a check of
// the clock finds the seconds gone, it scores nothing: every answer is
// rejected and below every real score, so no join or cut is kept.
// Example: with MostMarks 2, the third score of a 1 x 1 mark is refused.
class BudgetedScorer {
 public:
  BudgetedScorer(const MarkScorer& score, const PageBudget& budget);

  MarkScore operator()(const MarkPixels& pixels);

  // Affords(marks): whether marks more scores of one mark each fit, the
  // clock checked too; false once anything was refused.
  bool Affords(std::uint64_t marks);

  BudgetLimit Spent() const noexcept { return spent_; }
  std::uint64_t MarksScored() const noexcept { return marks_; }
  const PageBudget& Budget() const noexcept { return budget_; }

  // SpentText(): "the page stage's budget of 1000000 marks scored" (or
  // "of 20 seconds"), for the note of what was left out.
  std::string SpentText() const;

  // WholeText(): what reads the page whole, "--max-marks 0" or
  // "--max-seconds 0".
  std::string WholeText() const;

 private:
  const MarkScorer& score_;
  PageBudget budget_;
  std::chrono::steady_clock::time_point start_;
  std::uint64_t marks_ = 0;
  BudgetLimit spent_ = BudgetLimit::None;
};
