// Ruled lines, underlines and table grids: marks found by their shape
// (long thin runs of ink), kept out of the letters and listed.
#pragma once

#include <cstdint>
#include <vector>

#include "segmentation/InkRuns.h"

struct PageRule {
  PageBox Box;
  bool Grid = false;  // a frame of crossing rules (a ruled table), not one stroke
};

// A straight stretch of a rule the blocks may not cross: rows Y0 .. Y1 at
// columns X0 .. X1 for a horizontal one (Horizontal), else columns X0 .. X1
// down rows Y0 .. Y1.
struct RuleSeparator {
  bool Horizontal = true;
  PageBox Box;
};

struct PageRules {
  std::vector<PageRule> Rules;
  std::vector<RuleSeparator> Separators;
  std::vector<bool> IsRule;  // per mark
};

// FindRules(marks, letterHeight)
// A mark is a rule when it is at least MinRuleLength letter heights long
// and at most MaxRuleThickness of one thick (either way round); a grid
// when both its sides are that long and ink fills at most MaxGridFill of
// its box. A horizontal rule is one separator; a grid gives one separator
// for each of its rows or columns of ink that run over half its width or
// height (the cells' borders). Example: a 400 x 3 bar on a page of 30-row
// letters is a rule, a horizontal separator over its box.
PageRules FindRules(const InkMarks& marks, std::int32_t letterHeight);

inline constexpr double MinRuleLength = 4.0;
inline constexpr double MaxRuleThickness = 0.34;
inline constexpr double MaxGridFill = 0.12;
