// Where two letters touch, the ink between them is thin: a serif or the
// foot of a stroke. The cut is tried at the thinnest columns and the
// classifier judges the parts against the whole.
#include "layout/Cuts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Cut columns tried per glyph: three stretches, enough for three letters.
constexpr std::size_t MostCutColumns = 9;

double Worth(const MarkScore& score) { return score.Rejected ? -1e300 : score.Score; }

// Ink in each column of the glyph's box.
std::vector<std::int32_t> ColumnInk(const InkMarks& marks, const Glyph& glyph) {
  std::vector<std::int32_t> ink(static_cast<std::size_t>(glyph.Box.Width()), 0);
  for (const MarkPiece& piece : glyph.Pieces) {
    for (std::uint32_t r = marks.FirstRun[piece.Mark]; r < marks.FirstRun[piece.Mark + 1]; ++r) {
      const InkRun& run = marks.Runs[r];
      for (std::int32_t x = std::max(run.X0, piece.X0); x <= std::min(run.X1, piece.X1); ++x) {
        ++ink[static_cast<std::size_t>(x - glyph.Box.MinX)];
      }
    }
  }
  return ink;
}

// The columns (page x) where a cut is tried: the stretches of columns
// whose ink is within half of the thinnest column's (at least `narrowest`
// from either edge), each by its two ends and its middle, thinnest
// stretches first. Letters touching along a flat stroke (a foot, a bar)
// leave a stretch of equal ink whose end is where one letter stops.
std::vector<std::int32_t> ThinColumns(const std::vector<std::int32_t>& ink, std::int32_t left, std::int32_t narrowest) {
  const auto width = static_cast<std::int32_t>(ink.size());
  const auto at = [&](std::int32_t x) { return ink[static_cast<std::size_t>(x)]; };
  std::int32_t thinnest = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t x = narrowest; x < width - narrowest; ++x) thinnest = std::min(thinnest, at(x));
  const std::int32_t limit = thinnest + std::max(1, thinnest / 2);
  struct Stretch {
    std::int32_t From, To, Least;
  };
  std::vector<Stretch> stretches;
  for (std::int32_t x = narrowest; x < width - narrowest; ++x) {
    if (at(x) > limit) continue;
    if (!stretches.empty() && stretches.back().To == x - 1) {
      stretches.back().To = x;
      stretches.back().Least = std::min(stretches.back().Least, at(x));
    } else {
      stretches.push_back(Stretch{x, x, at(x)});
    }
  }
  std::stable_sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.Least < b.Least; });
  std::vector<std::int32_t> chosen;
  for (const Stretch& stretch : stretches) {
    for (const std::int32_t x : {stretch.From, stretch.To, (stretch.From + stretch.To) / 2}) {
      if (chosen.size() < MostCutColumns && std::find(chosen.begin(), chosen.end(), x + left) == chosen.end()) {
        chosen.push_back(x + left);
      }
    }
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// The glyph's columns from x0 to x1 as a part.
Glyph Part(const InkMarks& marks, const Glyph& glyph, std::int32_t x0, std::int32_t x1, const MarkScorer& score) {
  Glyph part;
  for (const MarkPiece& piece : glyph.Pieces) {
    const MarkPiece clipped{piece.Mark, std::max(piece.X0, x0), std::min(piece.X1, x1)};
    if (clipped.X0 <= clipped.X1) part.Pieces.push_back(clipped);
  }
  part.Box = PiecesBox(marks, part.Pieces);
  if (part.Box.MaxX >= part.Box.MinX) part.Score = score(GlyphPixels(marks, part));
  return part;
}

struct CutTry {
  std::vector<Glyph> Parts;
  double Weakest = -std::numeric_limits<double>::infinity();
};

CutTry TryCut(const InkMarks& marks, const Glyph& glyph, const std::vector<std::int32_t>& at, const MarkScorer& score) {
  CutTry cut;
  std::int32_t from = glyph.Box.MinX;
  for (std::size_t i = 0; i <= at.size(); ++i) {
    const std::int32_t to = i < at.size() ? at[i] : glyph.Box.MaxX;
    Glyph part = Part(marks, glyph, from, to, score);
    if (part.Box.MaxX < part.Box.MinX) return CutTry{};  // a part without ink
    cut.Weakest = i == 0 ? Worth(part.Score) : std::min(cut.Weakest, Worth(part.Score));
    cut.Parts.push_back(std::move(part));
    from = to + 1;
  }
  return cut;
}

bool WorthTrying(const Glyph& glyph, const LineMeasure& measure) {
  const std::int32_t width = glyph.Box.Width();
  const std::int32_t height = measure.LetterHeight;
  if (10 * width < 8 * height) return false;
  if (10 * width > 12 * height || glyph.Score.Rejected) return true;
  return glyph.Score.Score < measure.MedianScore - 3 * measure.ScoreSpread;
}

}  // namespace

void CutTouchingMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                      const MarkScorer& score, std::vector<MarkCut>& cuts) {
  const std::int32_t narrowest = std::max(2, measure.LetterHeight / 5);
  std::vector<Glyph> out;
  out.reserve(glyphs.size());
  for (Glyph& glyph : glyphs) {
    if (!WorthTrying(glyph, measure)) {
      out.push_back(std::move(glyph));
      continue;
    }
    const std::vector<std::int32_t> columns = ThinColumns(ColumnInk(marks, glyph), glyph.Box.MinX, narrowest);
    CutTry best;
    for (std::size_t a = 0; a < columns.size(); ++a) {
      CutTry two = TryCut(marks, glyph, {columns[a]}, score);
      if (!two.Parts.empty() && two.Weakest > best.Weakest) best = std::move(two);
      // Three letters need room for three narrow parts.
      if (glyph.Box.Width() < 2 * measure.LetterHeight) continue;
      for (std::size_t b = a + 1; b < columns.size(); ++b) {
        if (columns[b] - columns[a] < narrowest) continue;
        CutTry three = TryCut(marks, glyph, {columns[a], columns[b]}, score);
        if (!three.Parts.empty() && three.Weakest > best.Weakest) best = std::move(three);
      }
    }
    if (best.Parts.empty() || best.Weakest <= Worth(glyph.Score) + measure.ScoreSpread / 2) {
      out.push_back(std::move(glyph));
      continue;
    }
    MarkCut cut{glyph.Box, {}};
    for (Glyph& part : best.Parts) {
      cut.Parts.push_back(part.Box);
      out.push_back(std::move(part));
    }
    cuts.push_back(std::move(cut));
  }
  glyphs = std::move(out);
}
