// Within a line, letter gaps cluster low and word gaps high; the split
// that keeps the two classes furthest apart divides them (Otsu's rule on
// the gaps), so spaces follow the line's own type and not the page's
// average letter.
#include "layout/Words.h"

#include <algorithm>

double WordGapThreshold(std::vector<std::int32_t> gaps, std::int32_t letterHeight) {
  const double height = letterHeight;
  std::sort(gaps.begin(), gaps.end());
  const std::size_t n = gaps.size();
  double total = 0;
  for (const std::int32_t gap : gaps) total += gap;
  // The split of the sorted gaps into two classes that are furthest apart
  // for their sizes: w0 w1 (mean1 - mean0)^2.
  double lowerSum = 0;
  double bestSpread = -1;
  double threshold = 0.4 * height;
  for (std::size_t i = 1; i < n; ++i) {
    lowerSum += gaps[i - 1];
    const double step = gaps[i] - gaps[i - 1];
    const double middle = (gaps[i] + gaps[i - 1]) / 2.0;
    if (step < 2 || middle < 0.2 * height || middle > 0.75 * height) continue;
    const double lower = static_cast<double>(i);
    const double upper = static_cast<double>(n - i);
    const double apart = (total - lowerSum) / upper - lowerSum / lower;
    const double spread = lower * upper * apart * apart;
    if (spread > bestSpread) {
      bestSpread = spread;
      threshold = middle;
    }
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
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i].StartsWord = i == 0 || gaps[i - 1] >= threshold;
}
