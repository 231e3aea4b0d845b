// A mark's shape says which way up it stands far better than the page's
// lines do: a capital turned a quarter or upside down is rarely a good
// letter. A sample of marks scored four ways is cheap against the read.
#include "layout/Orientation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "layout/Median.h"

MarkPixels TurnedClockwise(const MarkPixels& pixels, int quarters) {
  quarters = ((quarters % 4) + 4) % 4;
  if (quarters == 0) return pixels;
  MarkPixels turned;
  const bool swap = quarters % 2 == 1;
  turned.Width = swap ? pixels.Height : pixels.Width;
  turned.Height = swap ? pixels.Width : pixels.Height;
  turned.Ink.assign(pixels.Ink.size(), 0);
  const int w = pixels.Width, h = pixels.Height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // (x, y) goes to: 1 quarter (h-1-y, x); 2 (w-1-x, h-1-y); 3 (y, w-1-x).
      const int tx = quarters == 1 ? h - 1 - y : quarters == 2 ? w - 1 - x : y;
      const int ty = quarters == 1 ? x : quarters == 2 ? h - 1 - y : w - 1 - x;
      turned.Ink[static_cast<std::size_t>(ty) * static_cast<std::size_t>(turned.Width) + static_cast<std::size_t>(tx)] =
          pixels.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
  }
  return turned;
}

int FindQuarterTurns(const InkMarks& marks, const MarkScorer& score) {
  std::vector<std::int32_t> heights;
  for (const PageBox& box : marks.Boxes) heights.push_back(std::max(box.Width(), box.Height()));
  if (heights.empty()) return 0;
  std::vector<std::int32_t> sorted = heights;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  const std::int32_t typical = *middle;
  // Marks about a letter's size either way round: a page turned a quarter
  // has its letters' heights as widths.
  std::vector<std::uint32_t> letters;
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    if (4 * heights[m] >= 3 * typical && 3 * heights[m] <= 4 * typical) letters.push_back(m);
  }
  const std::size_t step = std::max<std::size_t>(1, letters.size() / MaxTurnSample);
  std::array<int, 4> votes{};
  int sampled = 0;
  for (std::size_t i = 0; i < letters.size() && sampled < static_cast<int>(MaxTurnSample); i += step) {
    const MarkPixels pixels = GlyphPixels(marks, WholeMark(marks, letters[i]));
    int best = -1;
    double bestScore = 0;
    for (int quarters = 0; quarters < 4; ++quarters) {
      const MarkScore s = score(TurnedClockwise(pixels, quarters));
      if (s.Rejected) continue;
      if (best < 0 || s.Score > bestScore) {
        best = quarters;
        bestScore = s.Score;
      }
    }
    ++sampled;
    if (best >= 0) ++votes[static_cast<std::size_t>(best)];
    // A clear lead settles it: most pages need a dozen marks, not the sample.
    std::array<int, 4> ranked = votes;
    std::sort(ranked.begin(), ranked.end());
    if (ranked[3] >= SettledTurnVotes && ranked[3] - ranked[2] >= SettledTurnLead) break;
  }
  int winner = 0;
  for (int quarters = 1; quarters < 4; ++quarters) {
    if (votes[static_cast<std::size_t>(quarters)] > votes[static_cast<std::size_t>(winner)]) winner = quarters;
  }
  if (winner != 0 && (votes[static_cast<std::size_t>(winner)] < 2 * votes[0] || 3 * votes[static_cast<std::size_t>(winner)] < sampled)) {
    return 0;
  }
  return winner;
}

namespace {

// The most values within 2 * tolerance of one another.
int MostAligned(std::vector<std::int32_t> values, std::int32_t tolerance) {
  std::sort(values.begin(), values.end());
  int most = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    while (values[i] - values[first] > 2 * tolerance) ++first;
    most = std::max(most, static_cast<int>(i - first + 1));
  }
  return most;
}

}  // namespace

bool LinesLookUpsideDown(const PageLayout& layout) {
  int bottomsAligned = 0, topsAligned = 0, glyphs = 0;
  for (const TextLine& line : layout.Lines) {
    if (line.Glyphs.size() < 8) continue;
    std::vector<std::int32_t> tops, bottoms, heights;
    for (const Glyph& glyph : line.Glyphs) {
      tops.push_back(glyph.Box.MinY);
      bottoms.push_back(glyph.Box.MaxY);
      heights.push_back(glyph.Box.Height());
    }
    const std::int32_t tolerance = std::max<std::int32_t>(1, UpperMedian(heights) / 8);
    bottomsAligned += MostAligned(bottoms, tolerance);
    topsAligned += MostAligned(tops, tolerance);
    glyphs += static_cast<int>(line.Glyphs.size());
  }
  const int lead = topsAligned - bottomsAligned;
  return lead >= MinUpsideDownLead && 100 * lead >= UpsideDownLeadPercent * glyphs;
}

PageBox UnturnBox(const PageBox& box, int quarters, int width, int height) {
  quarters = ((quarters % 4) + 4) % 4;
  if (quarters == 0 || box.MaxX < box.MinX) return box;
  // A point (x, y) of the page turned clockwise once came from (y, h-1-x);
  // twice from (w-1-x, h-1-y); three times from (w-1-y, x).
  const auto back = [&](std::int32_t x, std::int32_t y) -> std::pair<std::int32_t, std::int32_t> {
    if (quarters == 1) return {y, height - 1 - x};
    if (quarters == 2) return {width - 1 - x, height - 1 - y};
    return {width - 1 - y, x};
  };
  const auto [x0, y0] = back(box.MinX, box.MinY);
  const auto [x1, y1] = back(box.MaxX, box.MaxY);
  return PageBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

void UnturnLayout(PageLayout& layout, int quarters, int width, int height) {
  const auto unturn = [&](PageBox& box) { box = UnturnBox(box, quarters, width, height); };
  for (TextBlock& block : layout.Blocks) unturn(block.Box);
  for (TextLine& line : layout.Lines) {
    unturn(line.Box);
    for (Glyph& glyph : line.Glyphs) unturn(glyph.Box);
  }
  for (MarkCut& cut : layout.Cuts) {
    unturn(cut.Whole);
    for (PageBox& part : cut.Parts) unturn(part);
  }
  for (MarkJoin& join : layout.Joins) {
    unturn(join.Joined);
    for (PageBox& mark : join.Marks) unturn(mark);
  }
  for (PageBox& speck : layout.Specks) unturn(speck);
  for (PageRule& rule : layout.Rules) unturn(rule.Box);
  for (PageBox& panel : layout.Inverted) unturn(panel);
  layout.Orientation = (360 - 90 * (((quarters % 4) + 4) % 4)) % 360;
}
