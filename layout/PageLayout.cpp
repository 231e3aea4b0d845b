// The steps in the order they need each other: joins before cuts (a cut
// judges whole letters), specks after joins (a speck may be a letter's
// broken piece), word gaps last (they are gaps between the final glyphs).
#include "layout/PageLayout.h"

#include <algorithm>
#include <cmath>

#include "layout/CharacterParts.h"
#include "layout/Cuts.h"
#include "layout/Joins.h"
#include "layout/LineLevels.h"
#include "layout/Lines.h"
#include "layout/WordContext.h"
#include "layout/Words.h"

namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

struct ScoredLine {
  std::vector<Glyph> Glyphs;
  LineMeasure Measure;
  MarkScorer Score;  // the page's scorer with the line's levels
};

LineLevels LevelsOf(const InkMarks& marks, const MarkLine& line) {
  std::vector<MarkRows> rows;
  rows.reserve(line.Marks.size());
  for (const std::uint32_t m : line.Marks) {
    rows.push_back(MarkRows{static_cast<double>(marks.Boxes[m].MinY), static_cast<double>(marks.Boxes[m].MaxY) + 1});
  }
  return EstimateLineLevels(rows);
}

}  // namespace

PageLayout LayOutPage(const InkMarks& marks, const LineMarkScorer& pageScore, CharacterSet set) {
  PageLayout layout;
  const LineGrouping grouping = GroupLines(marks);
  for (const std::uint32_t m : grouping.Strays) layout.Specks.push_back(marks.Boxes[m]);

  std::vector<ScoredLine> lines;
  std::vector<double> letterScores;
  for (const MarkLine& line : grouping.Lines) {
    ScoredLine scored;
    scored.Measure.LetterHeight = std::max(1, line.Bottom - line.Top + 1);
    scored.Measure.CoreTop = line.Top;
    scored.Measure.CoreBottom = line.Bottom;
    const LineLevels levels = LevelsOf(marks, line);
    // In mixed case the core is the short letters'; word gaps are measured
    // up to the capitals' tops, where a T's bar reaches over the next letter.
    if (levels.XHeight > 0) {
      scored.Measure.CoreTop = std::min(line.Top, static_cast<std::int32_t>(std::floor(levels.Baseline - levels.Upper)));
    }
    scored.Score = [&pageScore, levels](const MarkPixels& pixels) { return pageScore(pixels, levels); };
    for (const std::uint32_t m : line.Marks) {
      Glyph glyph = WholeMark(marks, m);
      glyph.Score = scored.Score(GlyphPixels(marks, glyph));
      const bool letterSized = 4 * glyph.Box.Height() >= 3 * scored.Measure.LetterHeight;
      if (letterSized && !glyph.Score.Rejected) letterScores.push_back(glyph.Score.Score);
      scored.Glyphs.push_back(std::move(glyph));
    }
    lines.push_back(std::move(scored));
  }
  const double median = Median(letterScores);
  std::vector<double> deviations;
  for (const double s : letterScores) deviations.push_back(std::fabs(s - median));
  const double spread = Median(deviations);

  for (ScoredLine& line : lines) {
    line.Measure.MedianScore = median;
    line.Measure.ScoreSpread = spread;
    JoinBrokenMarks(marks, line.Glyphs, line.Measure, line.Score, layout.Joins);
    if (set == CharacterSet::Capitals) {
      DropSpecks(line.Glyphs, line.Measure, layout.Specks);
    } else {
      JoinCharacterParts(marks, line.Glyphs, line.Measure, line.Score, layout.Joins);
      DropUnreadSpecks(line.Glyphs, line.Measure, layout.Specks);
    }
    CutTouchingMarks(marks, line.Glyphs, line.Measure, line.Score, layout.Cuts);
    if (line.Glyphs.empty()) continue;
    MarkWordGaps(marks, line.Glyphs, line.Measure);
    if (set == CharacterSet::Every) ReadByWord(line.Glyphs);
    TextLine text;
    for (const Glyph& glyph : line.Glyphs) text.Box = Enclosing(text.Box, glyph.Box);
    text.Glyphs = std::move(line.Glyphs);
    layout.Lines.push_back(std::move(text));
  }
  return layout;
}

std::string LayoutText(const PageLayout& layout, bool oneLine, bool rejects) {
  std::string text;
  for (std::size_t l = 0; l < layout.Lines.size(); ++l) {
    if (l > 0) text.push_back(oneLine ? ' ' : '\n');
    const std::vector<Glyph>& glyphs = layout.Lines[l].Glyphs;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      if (g > 0 && glyphs[g].StartsWord) text.push_back(' ');
      text += GlyphText(glyphs[g], rejects);
    }
  }
  return text;
}
