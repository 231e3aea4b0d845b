#include "layout/LineLevels.h"

#include <algorithm>
#include <cmath>

#include "layout/Median.h"

namespace {

// The middle value; the mean of the two middle ones for an even count.
// Rounds of 2-means on the tops: enough to settle on any real line.
constexpr int SplitRounds = 12;

}  // namespace

LineLevels EstimateLineLevels(const std::vector<MarkRows>& marks) {
  LineLevels levels;
  std::vector<double> heights;
  for (const MarkRows& mark : marks) {
    if (mark.Bottom > mark.Top) heights.push_back(mark.Bottom - mark.Top);
  }
  if (heights.empty()) return levels;
  const double medianHeight = MidpointMedian(heights);

  std::vector<double> bottoms;
  for (const MarkRows& mark : marks) {
    if (mark.Bottom - mark.Top >= 0.5 * medianHeight) bottoms.push_back(mark.Bottom);
  }
  const double baseline = MidpointMedian(bottoms);
  levels.Baseline = baseline;

  // Heights above the baseline of the marks standing on it.
  std::vector<double> tops;
  for (const MarkRows& mark : marks) {
    const bool candidate = mark.Bottom - mark.Top >= 0.5 * medianHeight;
    if (candidate && std::fabs(mark.Bottom - baseline) <= 0.1 * medianHeight + 1) tops.push_back(baseline - mark.Top);
  }
  if (tops.empty()) {
    // No mark near the median bottom (two marks far apart): the tallest
    // candidate stands for the line.
    for (const MarkRows& mark : marks) {
      if (mark.Bottom - mark.Top >= 0.5 * medianHeight) tops.push_back(baseline - mark.Top);
    }
  }
  double low = *std::min_element(tops.begin(), tops.end());
  double high = *std::max_element(tops.begin(), tops.end());
  bool split = true;
  for (int round = 0; round < SplitRounds && split; ++round) {
    const double middle = (low + high) / 2;
    std::vector<double> upper, lower;
    for (const double t : tops) (t >= middle ? upper : lower).push_back(t);
    split = !upper.empty() && !lower.empty();
    if (split) {
      high = MidpointMedian(upper);
      low = MidpointMedian(lower);
    }
  }
  if (split && high >= TwoLevelRatio * low) {
    levels.Upper = high;
    levels.XHeight = low;
  } else {
    levels.Upper = MidpointMedian(tops);
  }
  if (!(levels.Upper > 0)) levels = LineLevels{};
  return levels;
}
