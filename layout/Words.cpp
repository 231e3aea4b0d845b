// Within a line, letter gaps cluster low and word gaps high; the split
// that keeps the two classes furthest apart divides them (Otsu's rule on
// the gaps), so spaces follow the line's own type and not the page's
// average letter.
#include "layout/Words.h"

#include <algorithm>
#include <cmath>

double WordGapThreshold(std::vector<std::int32_t> gaps, std::int32_t letterHeight) {
  const double height = letterHeight;
  std::sort(gaps.begin(), gaps.end());
  const std::size_t n = gaps.size();
  double total = 0;
  double squares = 0;
  for (const std::int32_t gap : gaps) {
    total += gap;
    squares += static_cast<double>(gap) * gap;
  }
  // The split of the sorted gaps into two classes that are furthest apart
  // for their sizes: w0 w1 (mean1 - mean0)^2. At a step of two columns or
  // more it stands; where every step is one column (small type, where a
  // pixel is much of a gap), only a split that explains most of the gaps'
  // spread does: two sizes of gap, not one spread of them.
  double lowerSum = 0;
  double bestSpread = -1;
  double threshold = 0.4 * height;
  double bestNarrowSpread = -1;
  double narrowThreshold = 0;
  double narrowApart = 0;
  for (std::size_t i = 1; i < n; ++i) {
    lowerSum += gaps[i - 1];
    const double step = gaps[i] - gaps[i - 1];
    const double middle = (gaps[i] + gaps[i - 1]) / 2.0;
    // The widest letter gap at most three quarters of the letter height; a
    // loosely justified line's word gaps may be wider than a letter.
    if (step < 1 || middle < 0.2 * height || gaps[i - 1] > 0.75 * height) continue;
    const double lower = static_cast<double>(i);
    const double upper = static_cast<double>(n - i);
    const double upperMean = (total - lowerSum) / upper;
    const double lowerMean = lowerSum / lower;
    // A word gap is a letter gap and a space: well over the letter gaps.
    if (upperMean < MinWordGapRatio * lowerMean + 1) continue;
    const double apart = upperMean - lowerMean;
    const double spread = lower * upper * apart * apart;
    if (step >= 2 && spread > bestSpread) {
      bestSpread = spread;
      threshold = middle;
    }
    if (spread > bestNarrowSpread) {
      bestNarrowSpread = spread;
      narrowThreshold = middle;
      narrowApart = apart;
    }
  }
  if (bestSpread >= 0) return threshold;
  if (bestNarrowSpread > 0) {
    // sigma_b^2 / sigma^2 = (w0 w1 (m1 - m0)^2 / n^2) / (E[x^2] - E[x]^2)
    const double count = static_cast<double>(n);
    const double variance = squares / count - (total / count) * (total / count);
    const double explained = bestNarrowSpread / (count * count) / variance;
    if (explained >= MinTwoGapShare && narrowApart >= 2) return narrowThreshold;
  }
  // No split, and the gaps close together: all of one kind, a word's
  // letters however loosely set, when there are enough of them to tell.
  const double mean = n > 0 ? total / static_cast<double>(n) : 0;
  if (n >= MinGapsForOneClass && gaps.back() - gaps.front() <= MaxOneClassSpread * mean) {
    threshold = std::max(threshold, static_cast<double>(gaps.back()) + 1);
  }
  return threshold;
}

namespace {

// The glyph's columns of ink within rows top .. bottom; its box's columns
// when it has none there.
std::pair<std::int32_t, std::int32_t> CoreColumns(const InkMarks& marks, const Glyph& glyph, std::int32_t top,
                                                  std::int32_t bottom) {
  std::int32_t left = glyph.Box.MaxX + 1;
  std::int32_t right = glyph.Box.MinX - 1;
  for (const MarkPiece& piece : glyph.Pieces) {
    for (std::uint32_t r = marks.FirstRun[piece.Mark]; r < marks.FirstRun[piece.Mark + 1]; ++r) {
      const InkRun& run = marks.Runs[r];
      if (run.Y < top || run.Y > bottom) continue;
      const std::int32_t x0 = std::max(run.X0, piece.X0);
      const std::int32_t x1 = std::min(run.X1, piece.X1);
      if (x0 > x1) continue;
      left = std::min(left, x0);
      right = std::max(right, x1);
    }
  }
  if (left > right) return {glyph.Box.MinX, glyph.Box.MaxX};
  return {left, right};
}

}  // namespace

void MarkWordGaps(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure) {
  std::vector<std::pair<std::int32_t, std::int32_t>> columns;
  for (const Glyph& glyph : glyphs) columns.push_back(CoreColumns(marks, glyph, measure.CoreTop, measure.CoreBottom));
  std::vector<std::int32_t> gaps;
  for (std::size_t i = 1; i < glyphs.size(); ++i) gaps.push_back(columns[i].first - columns[i - 1].second - 1);
  const double threshold = WordGapThreshold(gaps, measure.LetterHeight);
  std::vector<double> centres;
  for (const auto& [left, right] : columns) centres.push_back((left + right) / 2.0);
  const double pitch = MonospacedPitch(centres);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // In a monospaced line a narrow letter's wide bearings make a gap as
    // wide as a space; its cell does not: a space is a whole empty cell.
    const bool wholeCell = pitch == 0 || i == 0 || centres[i] - centres[i - 1] >= MinSpacePitches * pitch;
    glyphs[i].StartsWord = i == 0 || (gaps[i - 1] >= threshold && wholeCell);
  }
}

double MonospacedPitch(const std::vector<double>& centres) {
  if (centres.size() < MinPitchLetters) return 0;
  std::vector<double> steps;
  for (std::size_t i = 1; i < centres.size(); ++i) steps.push_back(centres[i] - centres[i - 1]);
  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  // The pitch from the narrower steps: a line of short words has many
  // spaces, and a justified one spaces of any width.
  const double near = sorted[(sorted.size() - 1) / 3];
  if (near <= 0) return 0;
  // Cells of a fractional width placed to the pixel alternate (11, 12, 11):
  // their mean is the pitch.
  double sum = 0;
  std::size_t count = 0;
  for (const double step : steps) {
    if (std::fabs(step - near) > 0.15 * near) continue;
    sum += step;
    ++count;
  }
  const double pitch = sum / static_cast<double>(count);
  // Up to a pixel either way is the placing of small type, not a varied
  // width; but no more than MaxSmallPitchSpread of a small pitch.
  const double spread = std::max(MaxPitchSpread * pitch, std::min(1.0, MaxSmallPitchSpread * pitch));
  std::size_t letters = 0;
  std::size_t even = 0;
  for (const double step : steps) {
    // A space of a monospaced face is a whole cell or more; one of a cell
    // and a fraction is a proportional face's, whose letters happen to
    // be of a width.
    if (step >= MinSpacePitches * pitch && step < MinMonospacedSpace * pitch) return 0;
    if (step >= MinSpacePitches * pitch) continue;  // a space
    ++letters;
    even += std::fabs(step - pitch) <= spread;
  }
  return letters >= MinPitchSteps && static_cast<double>(even) >= MinPitchShare * static_cast<double>(letters) ? pitch : 0;
}
