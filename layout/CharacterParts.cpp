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

// A join of short parts (the strokes of a quote, the dots of a colon) read
// as one character of as many pieces with this confidence is that
// character, however well its parts fit alone.
constexpr double SureJoin = 90;

// A join reads as one character of as many pieces, and either surely (of
// short parts), or
// as well as a letter of the page reads (not below the median by twice the
// spread: a dot alone fits a period better than any i fits), or no worse
// than its weakest part by the spread.
bool ReadsWhole(const Glyph& join, const std::vector<const Glyph*>& parts, const LineMeasure& measure) {
  if (join.Score.Rejected || join.Score.Class >= CharacterCount) return false;
  if (Characters[join.Score.Class].Pieces < join.Pieces.size()) return false;
  const bool allShort = std::all_of(parts.begin(), parts.end(), [&](const Glyph* part) { return Short(*part, measure); });
  if (allShort && join.Score.Confidence >= SureJoin) return true;
  double weakest = parts.front()->Score.Score;
  for (const Glyph* part : parts) weakest = std::min(weakest, part->Score.Score);
  return join.Score.Score >= std::min(measure.MedianScore - 2 * measure.ScoreSpread, weakest - measure.ScoreSpread);
}

// The columns x0..x1 of a glyph's pieces, scored.
Glyph Columns(const InkMarks& marks, const Glyph& glyph, std::int32_t x0, std::int32_t x1, const MarkScorer& score) {
  Glyph part;
  for (const MarkPiece& piece : glyph.Pieces) {
    const MarkPiece clipped{piece.Mark, std::max(piece.X0, x0), std::min(piece.X1, x1)};
    if (clipped.X0 <= clipped.X1) part.Pieces.push_back(clipped);
  }
  part.Box = PiecesBox(marks, part.Pieces);
  if (part.Box.MaxX >= part.Box.MinX) part.Score = score(GlyphPixels(marks, part));
  else part.Score.Rejected = true;
  return part;
}

// A dot over a wider glyph: an i or j whose stem touches the letter beside
// it (in, li, ti). The glyph is cut at each column within two dots' widths
// of the dot's edges;
// the part under the dot joined with it must read as a character of two
// pieces and the other part as a character as well as a letter of the page
// reads. The best cut (by its weaker part) replaces the glyph and the dot.
bool CutUnderDot(const InkMarks& marks, std::vector<Glyph>& glyphs, std::size_t dot, std::size_t under,
                 const LineMeasure& measure, const MarkScorer& score, std::vector<MarkCut>& cuts) {
  const Glyph& d = glyphs[dot];
  const Glyph& g = glyphs[under];
  // The dot above the middle of the glyph (an l beside the i may reach
  // higher); the stem cut out must lie wholly below it.
  if (2 * d.Box.MaxY >= g.Box.MinY + g.Box.MaxY || g.Box.Width() < 2 * d.Box.Width()) return false;
  const double least = measure.MedianScore - 2 * measure.ScoreSpread;
  const std::int32_t w = d.Box.Width();
  double bestWeaker = 0;
  Glyph bestStem, bestOther;
  bool found = false;
  const auto reads = [&](const Glyph& part, std::size_t pieces) {
    return !part.Score.Rejected && part.Score.Class < CharacterCount && Characters[part.Score.Class].Pieces >= pieces &&
           part.Score.Score >= least;
  };
  for (std::int32_t c = d.Box.MinX - 2 * w; c <= d.Box.MaxX + 2 * w; ++c) {
    if (c <= g.Box.MinX || c >= g.Box.MaxX) continue;
    // The stem left of the cut (the dot over the glyph's left end), or right of it.
    for (const bool stemLeft : {true, false}) {
      if (stemLeft ? d.Box.MaxX > c : d.Box.MinX <= c) continue;
      Glyph stem = stemLeft ? Columns(marks, g, g.Box.MinX, c, score) : Columns(marks, g, c + 1, g.Box.MaxX, score);
      if (stem.Box.MinY <= d.Box.MaxY) continue;
      Glyph other = stemLeft ? Columns(marks, g, c + 1, g.Box.MaxX, score) : Columns(marks, g, g.Box.MinX, c, score);
      if (!reads(other, 1)) continue;
      Glyph withDot = Joined(marks, {&stem, &d}, score);
      // The dot says what the stem is: it need only be read so.
      if (withDot.Score.Rejected || withDot.Score.Class >= CharacterCount || Characters[withDot.Score.Class].Pieces < 2) continue;
      const double weaker = std::min(withDot.Score.Score, other.Score.Score);
      if (!found || weaker > bestWeaker) {
        found = true;
        bestWeaker = weaker;
        bestStem = std::move(withDot);
        bestOther = std::move(other);
      }
    }
  }
  if (!found) return false;
  cuts.push_back(MarkCut{g.Box, {bestStem.Box, bestOther.Box}});
  glyphs[under] = std::move(bestStem);
  glyphs[dot] = std::move(bestOther);
  return true;
}

}  // namespace

void JoinCharacterParts(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                        const MarkScorer& score, std::vector<MarkJoin>& joins, std::vector<MarkCut>& cuts) {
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
      bool cut = false;
      for (std::size_t k = 0; k < near.size() && !cut && Speck(glyphs[i], measure); ++k) {
        cut = CutUnderDot(marks, glyphs, i, near[k], measure, score, cuts);
      }
      if (cut) std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.Box.MinX < b.Box.MinX; });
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
