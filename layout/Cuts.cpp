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

// What a cut through one column of the glyph would cross.
struct Column {
  std::int32_t Ink = 0;       // pixels
  std::int32_t Crossings = 0;  // separate runs of ink, top to bottom
};

std::vector<Column> Columns(const MarkPixels& pixels) {
  std::vector<Column> columns(static_cast<std::size_t>(pixels.Width));
  for (int x = 0; x < pixels.Width; ++x) {
    bool above = false;
    for (int y = 0; y < pixels.Height; ++y) {
      const bool ink = pixels.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.Width) + static_cast<std::size_t>(x)] != 0;
      columns[static_cast<std::size_t>(x)].Ink += ink;
      columns[static_cast<std::size_t>(x)].Crossings += ink && !above;
      above = ink;
    }
  }
  return columns;
}

// The glyph's stroke thickness: the median length of its vertical runs.
std::int32_t StrokeThickness(const MarkPixels& pixels) {
  std::vector<std::int32_t> runs;
  for (int x = 0; x < pixels.Width; ++x) {
    std::int32_t length = 0;
    for (int y = 0; y <= pixels.Height; ++y) {
      const bool ink = y < pixels.Height &&
                       pixels.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.Width) + static_cast<std::size_t>(x)] != 0;
      if (ink) {
        ++length;
      } else if (length > 0) {
        runs.push_back(length);
        length = 0;
      }
    }
  }
  if (runs.empty()) return 1;
  const auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
  std::nth_element(runs.begin(), middle, runs.end());
  return *middle;
}

// The columns (page x) where a cut is tried. Letters touch at a serif, a
// foot or a bar's end: a cut there crosses one short stretch of ink, where
// a cut through a letter (the middle of an O) crosses two strokes or runs
// along one. Of the columns crossing one run no longer than two strokes
// (at least `narrowest` from either edge), the stretches whose ink is
// within half of the thinnest's are tried by their two ends and middle,
// thinnest stretches first: letters touching along a flat stroke leave a
// stretch of equal ink whose end is where one letter stops.
std::vector<std::int32_t> ThinColumns(const MarkPixels& pixels, std::int32_t left, std::int32_t narrowest) {
  const std::vector<Column> columns = Columns(pixels);
  const std::int32_t stroke = StrokeThickness(pixels);
  const auto width = static_cast<std::int32_t>(columns.size());
  const auto cuttable = [&](std::int32_t x) {
    const Column& column = columns[static_cast<std::size_t>(x)];
    return column.Crossings == 1 && column.Ink <= 2 * stroke;
  };
  const auto ink = [&](std::int32_t x) { return columns[static_cast<std::size_t>(x)].Ink; };
  std::int32_t thinnest = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t x = narrowest; x < width - narrowest; ++x) {
    if (cuttable(x)) thinnest = std::min(thinnest, ink(x));
  }
  if (thinnest == std::numeric_limits<std::int32_t>::max()) return {};
  const std::int32_t limit = thinnest + std::max(1, thinnest / 2);
  struct Stretch {
    std::int32_t From, To, Least;
  };
  std::vector<Stretch> stretches;
  for (std::int32_t x = narrowest; x < width - narrowest; ++x) {
    if (!cuttable(x) || ink(x) > limit) continue;
    if (!stretches.empty() && stretches.back().To == x - 1) {
      stretches.back().To = x;
      stretches.back().Least = std::min(stretches.back().Least, ink(x));
    } else {
      stretches.push_back(Stretch{x, x, ink(x)});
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
    const std::vector<std::int32_t> columns = ThinColumns(GlyphPixels(marks, glyph), glyph.Box.MinX, narrowest);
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
