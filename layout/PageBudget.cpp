// The budget is counted before each score, so the stage never scores past
// it; the clock is read at most once a score.
#include "layout/PageBudget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below every score the classifier gives, NoInkScore included.
constexpr double RefusedScore = -std::numeric_limits<double>::infinity();

}  // namespace

// Every mark costs at least 1, even one without pixels, and one more for each full PixelsAMark of
// its area: 2 * PixelsAMark + 1 pixels cost 3. The area is widened first so that large sides do
// not overflow.
std::uint64_t ScoringCost(std::int32_t width, std::int32_t height) {
  const std::int64_t area = static_cast<std::int64_t>(width) * height;
  return 1 + static_cast<std::uint64_t>(std::max<std::int64_t>(0, area) / PixelsAMark);
}

std::uint64_t MostRuns(const PageBudget& budget) {
  // Never fewer than the default's: a small budget bounds the marks, and a
  // page's runs stay within its memory.
  const std::uint64_t marks = std::max(budget.MostMarks, DefaultMostMarks);
  // Zero comes back when the budget sets no mark limit, and also when the product would not fit 64
  // bits; dividing the maximum tests that without overflowing.
  if (budget.MostMarks == 0 || marks > std::numeric_limits<std::uint64_t>::max() / RunsAMark) return 0;
  return marks * RunsAMark;
}

// The clock starts here, so time spent before the first score counts too.
BudgetedScorer::BudgetedScorer(const MarkScorer& score, const PageBudget& budget)
    : score_(score), budget_(budget), start_(std::chrono::steady_clock::now()) {}

// Only asks, charging nothing. The first limit hit is kept in spent_, and every later call is
// refused, even for a cheaper mark.
bool BudgetedScorer::Affords(std::uint64_t marks) {
  if (spent_ != BudgetLimit::None) return false;
  // Subtracting on the right avoids overflow, and the first test keeps it from going below zero.
  // With a budget of 10 and 7 used, a cost of 3 passes and 4 is refused.
  if (budget_.MostMarks != 0 && (marks > budget_.MostMarks || marks_ > budget_.MostMarks - marks)) {
    spent_ = BudgetLimit::Marks;
    return false;
  }
  if (budget_.MostSeconds > 0) {
    const std::chrono::duration<double> gone = std::chrono::steady_clock::now() - start_;
    if (gone.count() > budget_.MostSeconds) {
      spent_ = BudgetLimit::Seconds;
      return false;
    }
  }
  return true;
}

MarkScore BudgetedScorer::operator()(const MarkPixels& pixels) {
  const std::uint64_t cost = ScoringCost(pixels.Width, pixels.Height);
  // A refusal looks like a rejected mark, so callers need no separate path.
  if (!Affords(cost)) return MarkScore{0, RefusedScore, 0, true};
  marks_ += cost;
  return score_(pixels);
}

PageBudget ForPage(const PageBudget& budget, int width, int height) {
  PageBudget page = budget;
  if (!budget.ByPage || budget.MostMarks == 0) return page;
  const auto pixels = static_cast<std::uint64_t>(std::max(0, width)) * static_cast<std::uint64_t>(std::max(0, height));
  // The page's size can only lower the given budget, never raise it.
  page.MostMarks = std::min(budget.MostMarks, pixels / PixelsAMarkOfMemory + MarksOfMemoryAnyPage);
  return page;
}

std::string MarksPastBudgetMessage(std::uint64_t marks, const PageBudget& budget) {
  return std::to_string(marks) + " marks, more than the page stage's budget of " + std::to_string(budget.MostMarks) +
         " marks scored (--max-marks " + std::to_string(marks) + " reads it)";
}

std::string TooManyRunsMessage(std::uint64_t runs, const PageBudget& budget) {
  // Rounded up, so that the suggested budget covers the last partial group of runs.
  const std::uint64_t enough = (runs + RunsAMark - 1) / RunsAMark;
  return std::to_string(runs) + " runs of ink, more than the page stage's " + std::to_string(MostRuns(budget)) +
         ": dense noise, dots or hatching rather than text (--max-marks " + std::to_string(enough) + " reads it)";
}

std::string BudgetedScorer::WholeText() const {
  return spent_ == BudgetLimit::Seconds ? "--max-seconds 0" : "--max-marks 0";
}

std::string BudgetedScorer::SpentText() const {
  if (spent_ == BudgetLimit::Seconds) {
    // Rounded up, so half a second reads as 1, not 0.
    return "the page stage's budget of " + std::to_string(static_cast<long long>(std::ceil(budget_.MostSeconds))) + " seconds";
  }
  return "the page stage's budget of " + std::to_string(budget_.MostMarks) + " marks scored";
}
