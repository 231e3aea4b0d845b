#include "layout/CharacterParts.h"

#include <algorithm>

#include "core/Characters.h"

namespace {

// Glyphs either side (in order of left edges) a part is offered to.
constexpr std::size_t NearestFew = 4;

bool Short(const Glyph& glyph, const LineMeasure& measure) {
  return 4 * glyph.Box.Height() < 3 * measure.LetterHeight;
}

bool Speck(const Glyph& glyph, const LineMeasure& measure) {
  return 3 * glyph.Box.Width() < measure.LetterHeight && 3 * glyph.Box.Height() < measure.LetterHeight;
}

bool Beside(const PageBox& a, const PageBox& b, std::int32_t reach) {
  return a.MinX <= b.MaxX + reach + 1 && b.MinX <= a.MaxX + reach + 1;
}

Glyph Joined(const InkMarks& marks, const std::vector<const Glyph*>& parts, const MarkScorer& score) {
  Glyph joined;
  for (const Glyph* part : parts) {
    joined.Pieces.insert(joined.Pieces.end(), part->Pieces.begin(), part->Pieces.end());
    joined.Box = Enclosing(joined.Box, part->Box);
  }
  joined.Score = score(GlyphPixels(marks, joined));
  return joined;
}

// A join reads as one character of as many pieces, and either as well as
// a letter of the page reads (not below the median by twice the spread:
// a dot alone fits a period better than any i fits) or no worse than its
// weakest part by the spread.
bool ReadsWhole(const Glyph& join, const std::vector<const Glyph*>& parts, const LineMeasure& measure) {
  if (join.Score.Rejected || join.Score.Class >= CharacterCount) return false;
  if (Characters[join.Score.Class].Pieces < join.Pieces.size()) return false;
  double weakest = parts.front()->Score.Score;
  for (const Glyph* part : parts) weakest = std::min(weakest, part->Score.Score);
  return join.Score.Score >= std::min(measure.MedianScore - 2 * measure.ScoreSpread, weakest - measure.ScoreSpread);
}

}  // namespace

void JoinCharacterParts(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                        const MarkScorer& score, std::vector<MarkJoin>& joins) {
  // The strokes of a double quote stand a third of a short letter apart.
  const std::int32_t reach = std::max(1, measure.LetterHeight / 3);
  // Each kept join removes a glyph, so this ends within the glyph count.
  for (std::size_t i = 0; i < glyphs.size();) {
    if (!Short(glyphs[i], measure)) {
      ++i;
      continue;
    }
    const std::size_t from = i > NearestFew ? i - NearestFew : 0;
    const std::size_t to = std::min(glyphs.size(), i + NearestFew + 1);
    std::vector<std::size_t> near;
    for (std::size_t j = from; j < to; ++j) {
      if (j != i && Beside(glyphs[i].Box, glyphs[j].Box, reach)) near.push_back(j);
    }
    std::vector<std::size_t> best;
    Glyph bestJoin;
    const auto consider = [&](const std::vector<std::size_t>& with) {
      std::vector<const Glyph*> parts{&glyphs[i]};
      for (const std::size_t j : with) parts.push_back(&glyphs[j]);
      Glyph join = Joined(marks, parts, score);
      if (!ReadsWhole(join, parts, measure)) return;
      if (best.empty() || join.Score.Score > bestJoin.Score.Score) {
        best = with;
        bestJoin = std::move(join);
      }
    };
    for (const std::size_t j : near) consider({j});
    // Three pieces (a per cent sign) only when no two read as one.
    if (best.empty()) {
      for (std::size_t a = 0; a < near.size(); ++a) {
        for (std::size_t b = a + 1; b < near.size(); ++b) {
          if (Speck(glyphs[near[a]], measure) && Speck(glyphs[near[b]], measure) && Speck(glyphs[i], measure)) continue;
          consider({near[a], near[b]});
        }
      }
    }
    if (best.empty()) {
      ++i;
      continue;
    }
    MarkJoin kept{{glyphs[i].Box}, bestJoin.Box};
    for (const std::size_t j : best) kept.Marks.push_back(glyphs[j].Box);
    joins.push_back(std::move(kept));
    std::vector<std::size_t> gone = best;
    gone.push_back(i);
    std::sort(gone.begin(), gone.end());
    const std::size_t keep = gone.front();
    glyphs[keep] = std::move(bestJoin);
    for (std::size_t g = gone.size(); g-- > 1;) glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(gone[g]));
    i = keep;
  }
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.Box.MinX < b.Box.MinX; });
}

void DropUnreadSpecks(std::vector<Glyph>& glyphs, const LineMeasure& measure, std::vector<PageBox>& specks) {
  std::erase_if(glyphs, [&](const Glyph& glyph) {
    const bool drop = Speck(glyph, measure) && glyph.Score.Rejected;
    if (drop) specks.push_back(glyph.Box);
    return drop;
  });
}
