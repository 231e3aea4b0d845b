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

void MarkWordGaps(std::vector<Glyph>& glyphs, const LineMeasure& measure) {
  std::vector<std::int32_t> gaps;
  for (std::size_t i = 1; i < glyphs.size(); ++i) gaps.push_back(glyphs[i].Box.MinX - glyphs[i - 1].Box.MaxX - 1);
  const double threshold = WordGapThreshold(gaps, measure.LetterHeight);
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i].StartsWord = i == 0 || gaps[i - 1] >= threshold;
}
