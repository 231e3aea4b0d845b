// The steps in the order they need each other: joins before cuts (a cut
// judges whole letters), specks after joins (a speck may be a letter's
// broken piece), word gaps last (they are gaps between the final glyphs).
#include "layout/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "layout/Blocks.h"
#include "layout/CharacterParts.h"
#include "layout/Cuts.h"
#include "layout/Joins.h"
#include "layout/LineLevels.h"
#include "layout/Lines.h"
#include "layout/Median.h"
#include "layout/Polarity.h"
#include "layout/PageBudget.h"
#include "layout/WordContext.h"
#include "layout/Words.h"

namespace {

std::int32_t MedianMarkHeight(const InkMarks& marks) {
  std::vector<double> heights;
  for (const PageBox& box : marks.Boxes) heights.push_back(box.Height());
  return static_cast<std::int32_t>(UpperMedian(std::move(heights)));
}

struct ScoredLine {
  std::vector<Glyph> Glyphs;
  LineMeasure Measure;
  LineLevels Levels;
  std::size_t Block = 0;
};

LineLevels LevelsOf(const InkMarks& marks, const MarkLine& line) {
  std::vector<MarkRows> rows;
  rows.reserve(line.Marks.size());
  for (const std::uint32_t m : line.Marks) {
    rows.push_back(MarkRows{static_cast<double>(marks.Boxes[m].MinY), static_cast<double>(marks.Boxes[m].MaxY) + 1});
  }
  return EstimateLineLevels(rows);
}

// The line's marks scored whole; the scores of its letter-sized ones that
// the classifier takes go to letterScores.
ScoredLine ScoreLine(const InkMarks& marks, const MarkLine& line, std::size_t block, const LineLevels& levels,
                     const MarkScorer& score, std::vector<double>& letterScores) {
  ScoredLine scored;
  scored.Block = block;
  scored.Levels = levels;
  scored.Measure.LetterHeight = std::max(1, line.Bottom - line.Top + 1);
  scored.Measure.CoreTop = line.Top;
  scored.Measure.CoreBottom = line.Bottom;
  // In mixed case the core is the short letters'; word gaps are measured
  // up to the capitals' tops, where a T's bar reaches over the next letter.
  if (levels.XHeight > 0) {
    scored.Measure.CoreTop = std::min(line.Top, static_cast<std::int32_t>(std::floor(levels.Baseline - levels.Upper)));
  }
  for (const std::uint32_t m : line.Marks) {
    Glyph glyph = WholeMark(marks, m);
    glyph.Score = score(GlyphPixels(marks, glyph));
    const bool letterSized = 4 * glyph.Box.Height() >= 3 * scored.Measure.LetterHeight;
    if (letterSized && !glyph.Score.Rejected) letterScores.push_back(glyph.Score.Score);
    scored.Glyphs.push_back(std::move(glyph));
  }
  return scored;
}

// What a line's marks cost to score whole, known from their boxes.
std::uint64_t WholeMarksCost(const InkMarks& marks, const MarkLine& line) {
  std::uint64_t cost = 0;
  for (const std::uint32_t m : line.Marks) cost += ScoringCost(marks.Boxes[m].Width(), marks.Boxes[m].Height());
  return cost;
}

std::string LineCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

}  // namespace

PageLayout LayOutPage(const InkMarks& pageMarks, const LineMarkScorer& score, CharacterSet set,
                      const PageBudget& budget) {
  PageLayout layout;
  // Light text on a dark panel is read from the panel's white.
  const std::vector<std::uint32_t> panels = FindPanels(pageMarks, MedianMarkHeight(pageMarks));
  for (const std::uint32_t m : panels) layout.Inverted.push_back(pageMarks.Boxes[m]);
  const InkMarks reversed = panels.empty() ? InkMarks{} : WithPanelsReversed(pageMarks, panels);
  const InkMarks& marks = panels.empty() ? pageMarks : reversed;
  // Rules are found against every mark's median height, in which a few
  // rules count for nothing; the spacing is then measured without them.
  const PageRules rules = FindRules(marks, MedianMarkHeight(marks));
  layout.Rules = rules.Rules;
  const PageSpacing spacing = MeasureSpacing(marks, rules.IsRule);
  std::vector<MarkBlock> blocks = FindBlocks(marks, rules, spacing);

  std::vector<std::pair<std::size_t, MarkLine>> found;  // each line with its block
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    LineGrouping grouping = GroupLines(marks, std::move(blocks[b].Marks));
    for (const std::uint32_t m : grouping.Strays) layout.Specks.push_back(marks.Boxes[m]);
    for (MarkLine& line : grouping.Lines) found.emplace_back(b, std::move(line));
  }

  // Every score is of a mark of the line being read, against its levels.
  const LineLevels* levels = nullptr;
  const MarkScorer inLine = [&score, &levels](const MarkPixels& pixels) { return score(pixels, *levels); };
  BudgetedScorer budgeted(inLine, budget);
  const MarkScorer counted = [&budgeted](const MarkPixels& pixels) { return budgeted(pixels); };
  std::vector<ScoredLine> lines;
  std::vector<double> letterScores;
  for (const auto& [block, line] : found) {
    // A line is scored whole or not at all (the clock may run out within
    // it); the lines after the budget are not read.
    std::vector<double> lineScores;
    ScoredLine scored;
    const LineLevels lineLevels = LevelsOf(marks, line);
    levels = &lineLevels;
    if (budgeted.Affords(WholeMarksCost(marks, line))) {
      scored = ScoreLine(marks, line, block, lineLevels, counted, lineScores);
    }
    if (budgeted.Spent() != BudgetLimit::None) {
      layout.CutBy = budgeted.Spent();
      layout.CutNote = "read to " + budgeted.SpentText() + ": the first " + std::to_string(lines.size()) + " of " +
                       LineCount(found.size()) + " (" + budgeted.WholeText() + " reads it whole)";
      break;
    }
    letterScores.insert(letterScores.end(), lineScores.begin(), lineScores.end());
    lines.push_back(std::move(scored));
  }
  const double median = UpperMedian(letterScores);
  std::vector<double> deviations;
  for (const double s : letterScores) deviations.push_back(std::fabs(s - median));
  const double spread = UpperMedian(deviations);

  std::size_t lastBlock = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    ScoredLine& line = lines[l];
    line.Measure.MedianScore = median;
    line.Measure.ScoreSpread = spread;
    levels = &line.Levels;
    JoinBrokenMarks(marks, line.Glyphs, line.Measure, counted, layout.Joins);
    if (set == CharacterSet::Capitals) {
      DropSpecks(line.Glyphs, line.Measure, layout.Specks);
      CutTouchingMarks(marks, line.Glyphs, line.Measure, counted, layout.Cuts);
    } else {
      // Parts after cuts: the dot of an i whose stem touched the u before it
      // finds the stem only once the two are cut apart.
      CutTouchingMarks(marks, line.Glyphs, line.Measure, counted, layout.Cuts);
      JoinCharacterParts(marks, line.Glyphs, line.Measure, counted, layout.Joins, layout.Cuts);
      DropUnreadSpecks(line.Glyphs, line.Measure, layout.Specks);
    }
    // Past the budget the scorer refuses every join and cut: this line and
    // those after it keep their whole marks.
    if (layout.CutBy == BudgetLimit::None && budgeted.Spent() != BudgetLimit::None) {
      layout.CutBy = budgeted.Spent();
      layout.CutNote = "read to " + budgeted.SpentText() + ": broken and touching letters not looked for from line " +
                       std::to_string(l + 1) + " of " + std::to_string(lines.size()) + " (" + budgeted.WholeText() +
                       " reads it whole)";
    }
    if (line.Glyphs.empty()) continue;
    MarkWordGaps(marks, line.Glyphs, line.Measure);
    if (set == CharacterSet::Every) ReadByWord(line.Glyphs);
    TextLine text;
    for (const Glyph& glyph : line.Glyphs) text.Box = Enclosing(text.Box, glyph.Box);
    text.Glyphs = std::move(line.Glyphs);
    // Blocks left without a line are not kept; lines come block by block.
    if (layout.Blocks.empty() || lastBlock != line.Block) {
      layout.Blocks.push_back(TextBlock{PageBox{}, layout.Lines.size(), 0});
      lastBlock = line.Block;
    }
    text.Block = layout.Blocks.size() - 1;
    layout.Blocks.back().Box = Enclosing(layout.Blocks.back().Box, text.Box);
    ++layout.Blocks.back().LineCount;
    layout.Lines.push_back(std::move(text));
  }
  layout.MarksScored = budgeted.MarksScored();
  return layout;
}

std::string LayoutText(const PageLayout& layout, bool oneLine, bool rejects) {
  std::string text;
  for (std::size_t l = 0; l < layout.Lines.size(); ++l) {
    if (l > 0) text.push_back(oneLine ? ' ' : '\n');
    if (l > 0 && !oneLine && layout.Lines[l].Block != layout.Lines[l - 1].Block) text.push_back('\n');
    const std::vector<Glyph>& glyphs = layout.Lines[l].Glyphs;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      if (g > 0 && glyphs[g].StartsWord) text.push_back(' ');
      text += GlyphText(glyphs[g], rejects);
    }
  }
  return text;
}
