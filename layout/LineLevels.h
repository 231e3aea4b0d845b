// A text line's levels from its marks' boxes alone, knowing no classes:
// the baseline is the median bottom of the marks at least half the median
// mark height; the tops of the marks standing on it fall into two groups
// (2-means) when the line has both tall letters and short ones: the upper
// level (capitals, ascenders) and the x-height.
#pragma once

#include <vector>

#include "core/LineLevels.h"

// One mark's rows: Top its first ink row, Bottom the row edge under its
// last (Bottom - Top is its height).
struct MarkRows {
  double Top = 0;
  double Bottom = 0;
};

// Two levels are told apart only when the upper is at least this many
// times the lower; closer, the line has one level (capitals alone, or
// short letters alone).
inline constexpr double TwoLevelRatio = 1.22;

// EstimateLineLevels(marks): the line's levels; Upper 0 (not Known) when
// no mark has height.
LineLevels EstimateLineLevels(const std::vector<MarkRows>& marks);
