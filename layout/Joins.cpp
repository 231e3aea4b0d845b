// A piece of a broken letter is short; a speck is small everywhere. Both
// are first offered to their neighbours, and only the classifier's score
// says whether the join is a letter.
#include "layout/Joins.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Glyphs either side (in order of left edges) a glyph is offered to.
constexpr std::size_t NearestFew = 6;

// Pieces one letter is joined from: a letter broken in a scan leaves a few;
// more are strokes of something else, and trying them would grow the join's
// box along the line.
constexpr std::size_t MostJoinedPieces = 4;

bool Short(const Glyph& glyph, const LineMeasure& measure) {
  return 4 * glyph.Box.Height() < 3 * measure.LetterHeight;
}

// No capital is this small.
bool Speck(const Glyph& glyph, const LineMeasure& measure) {
  return 3 * glyph.Box.Width() < measure.LetterHeight && 3 * glyph.Box.Height() < measure.LetterHeight;
}

// A letter broken down its height (an O whose thin top and bottom were
// lost, an R whose leg came off) leaves narrow pieces; so do I and J.
bool Narrow(const Glyph& glyph, const LineMeasure& measure) {
  return 5 * glyph.Box.Width() < 3 * measure.LetterHeight;
}

bool LetterSized(const Glyph& glyph, const LineMeasure& measure) {
  return !Short(glyph, measure) && !Narrow(glyph, measure);
}

// Columns overlapping, or at most reach white columns apart.
bool Beside(const PageBox& a, const PageBox& b, std::int32_t reach) {
  return a.MinX <= b.MaxX + reach + 1 && b.MinX <= a.MaxX + reach + 1;
}

std::int64_t BoxArea(const PageBox& box) { return static_cast<std::int64_t>(box.Width()) * box.Height(); }

// The classifier's score, rejected or not: pieces of a broken letter are
// often rejected each, and so may a join of two of them be on the way to
// the whole letter.
double Worth(const MarkScore& score) { return score.Score; }

Glyph Joined(const Glyph& a, const Glyph& b, const MarkScore& score) {
  Glyph joined;
  joined.Pieces = a.Pieces;
  joined.Pieces.insert(joined.Pieces.end(), b.Pieces.begin(), b.Pieces.end());
  joined.Box = Enclosing(a.Box, b.Box);
  joined.Score = score;
  return joined;
}

// Each join of two whole marks scored once, whichever of the two offers
// it; a join of joins is scored when it is tried.
class PairScores {
 public:
  MarkScore Score(const InkMarks& marks, const Glyph& a, const Glyph& b, const MarkScorer& score) {
    if (a.Pieces.size() > 1 || b.Pieces.size() > 1) return score(GlyphPixels(marks, Joined(a, b, MarkScore{})));
    const std::uint32_t first = a.Pieces.front().Mark, second = b.Pieces.front().Mark;
    const std::uint64_t key = (static_cast<std::uint64_t>(std::min(first, second)) << 32) | std::max(first, second);
    const auto [at, fresh] = scores_.try_emplace(key);
    if (fresh) at->second = score(GlyphPixels(marks, Joined(a, b, MarkScore{})));
    return at->second;
  }

 private:
  std::unordered_map<std::uint64_t, MarkScore> scores_;
};

}  // namespace

void JoinBrokenMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                     const MarkScorer& score, std::vector<MarkJoin>& joins) {
  const std::int32_t reach = std::max(1, measure.LetterHeight / 6);
  PairScores tried;
  // Each kept join removes a glyph, so this ends within the glyph count.
  for (std::size_t i = 0; i < glyphs.size();) {
    const bool piece = Short(glyphs[i], measure);
    const bool speck = Speck(glyphs[i], measure);
    if (!piece && !Narrow(glyphs[i], measure)) {
      ++i;
      continue;
    }
    std::size_t best = glyphs.size();
    MarkScore bestScore;
    // The glyphs are in order of their left edges: what lies beside this one
    // is among its nearest few, whatever the line holds.
    const std::size_t from = i > NearestFew ? i - NearestFew : 0;
    const std::size_t to = std::min(glyphs.size(), i + NearestFew + 1);
    for (std::size_t j = from; j < to; ++j) {
      if (j == i || !Beside(glyphs[i].Box, glyphs[j].Box, reach)) continue;
      if (glyphs[i].Pieces.size() + glyphs[j].Pieces.size() > MostJoinedPieces) continue;
      if (speck && Speck(glyphs[j], measure)) continue;
      // A speck must beat the letter it joins. A larger piece is part of a
      // broken letter when it, or its neighbour, reads poorly as a letter of
      // its own and the join beats that by half the spread: an I next to a
      // J is two letters however well IJ reads as U.
      const Glyph& larger = BoxArea(glyphs[i].Box) >= BoxArea(glyphs[j].Box) ? glyphs[i] : glyphs[j];
      const double weaker = std::min(Worth(glyphs[i].Score), Worth(glyphs[j].Score));
      const bool poor = weaker < measure.MedianScore - 2 * measure.ScoreSpread;
      if (!speck && !poor && !piece) continue;
      const double beat = speck || !poor ? Worth(larger.Score) : weaker + measure.ScoreSpread / 2;
      const MarkScore join = tried.Score(marks, glyphs[i], glyphs[j], score);
      // A join the classifier rejects may still be two pieces on the way to
      // a letter, never a letter-sized mark and its neighbour (a digit and
      // a hyphen).
      const bool pieces = !LetterSized(glyphs[i], measure) && !LetterSized(glyphs[j], measure);
      if (join.Rejected && !pieces) continue;
      if (Worth(join) <= beat) continue;
      if (best == glyphs.size() || Worth(join) > Worth(bestScore)) {
        best = j;
        bestScore = join;
      }
    }
    if (best == glyphs.size()) {
      ++i;
      continue;
    }
    Glyph join = Joined(glyphs[i], glyphs[best], bestScore);
    joins.push_back(MarkJoin{{glyphs[i].Box, glyphs[best].Box}, join.Box});
    const std::size_t keep = std::min(i, best);
    const std::size_t gone = std::max(i, best);
    glyphs[keep] = std::move(join);
    glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(gone));
    i = keep;  // the join may be short still
  }
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.Box.MinX < b.Box.MinX; });
}

void DropSpecks(std::vector<Glyph>& glyphs, const LineMeasure& measure, std::vector<PageBox>& specks) {
  std::erase_if(glyphs, [&](const Glyph& glyph) {
    if (Speck(glyph, measure)) specks.push_back(glyph.Box);
    return Speck(glyph, measure);
  });
}
