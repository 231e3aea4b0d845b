// A rule is told from a letter by its proportions alone: no letter is four
// of its heights long and a third of one thick. A grid is one mark of
// crossing rules; its borders are the rows and columns of it where ink
// runs most of the way across, grouped into bands a rule thick.
#include "layout/Rules.h"

#include <algorithm>

namespace {

struct Band {
  std::int32_t From = 0;
  std::int32_t To = -1;
};

// Consecutive indices whose count reaches needed, as bands no thicker than
// maxThickness (thicker ones are ink, not a border).
std::vector<Band> BandsOver(const std::vector<std::int32_t>& counts, std::int32_t needed, std::int32_t maxThickness) {
  std::vector<Band> bands;
  for (std::size_t i = 0; i < counts.size();) {
    if (counts[i] < needed) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < counts.size() && counts[end] >= needed) ++end;
    if (static_cast<std::int32_t>(end - i) <= maxThickness) {
      bands.push_back(Band{static_cast<std::int32_t>(i), static_cast<std::int32_t>(end) - 1});
    }
    i = end;
  }
  return bands;
}

// The grid's borders as separators, or none when it has fewer than two
// each way (a large letter, not a frame).
std::vector<RuleSeparator> GridBorders(const InkMarks& marks, std::uint32_t m, std::int32_t maxThickness) {
  const PageBox& box = marks.Boxes[m];
  std::vector<std::int32_t> rowInk(static_cast<std::size_t>(box.Height()), 0);
  std::vector<std::int32_t> columnInk(static_cast<std::size_t>(box.Width()) + 1, 0);  // differences
  for (std::uint32_t r = marks.FirstRun[m]; r < marks.FirstRun[m + 1]; ++r) {
    const InkRun& run = marks.Runs[r];
    rowInk[static_cast<std::size_t>(run.Y - box.MinY)] += run.X1 - run.X0 + 1;
    ++columnInk[static_cast<std::size_t>(run.X0 - box.MinX)];
    --columnInk[static_cast<std::size_t>(run.X1 - box.MinX) + 1];
  }
  for (std::size_t x = 1; x < columnInk.size(); ++x) columnInk[x] += columnInk[x - 1];
  columnInk.pop_back();
  const std::vector<Band> rows = BandsOver(rowInk, box.Width() / 2, maxThickness);
  const std::vector<Band> columns = BandsOver(columnInk, box.Height() / 2, maxThickness);
  std::vector<RuleSeparator> borders;
  if (rows.size() < 2 || columns.size() < 2) return borders;
  for (const Band& band : rows) {
    borders.push_back(RuleSeparator{true, PageBox{box.MinX, box.MinY + band.From, box.MaxX, box.MinY + band.To}});
  }
  for (const Band& band : columns) {
    borders.push_back(RuleSeparator{false, PageBox{box.MinX + band.From, box.MinY, box.MinX + band.To, box.MaxY}});
  }
  return borders;
}

}  // namespace

PageRules FindRules(const InkMarks& marks, std::int32_t letterHeight) {
  PageRules rules;
  rules.IsRule.assign(marks.MarkCount(), false);
  const double height = std::max(1, letterHeight);
  const double longest = MinRuleLength * height;
  const std::int32_t thickest = std::max(1, static_cast<std::int32_t>(MaxRuleThickness * height));
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    const PageBox& box = marks.Boxes[m];
    const bool wide = box.Width() >= longest;
    const bool tall = box.Height() >= longest;
    if (wide && box.Height() <= thickest) {
      rules.Separators.push_back(RuleSeparator{true, box});
    } else if (tall && box.Width() <= thickest) {
      rules.Separators.push_back(RuleSeparator{false, box});
    } else if (wide && tall && static_cast<double>(marks.InkCount[m]) <=
                                   MaxGridFill * static_cast<double>(box.Width()) * static_cast<double>(box.Height())) {
      std::vector<RuleSeparator> borders = GridBorders(marks, m, thickest);
      if (borders.empty()) continue;
      rules.Separators.insert(rules.Separators.end(), borders.begin(), borders.end());
      rules.Rules.push_back(PageRule{box, true});
      rules.IsRule[m] = true;
      continue;
    } else {
      continue;
    }
    rules.Rules.push_back(PageRule{box, false});
    rules.IsRule[m] = true;
  }
  return rules;
}
