// Where two letters touch, the ink between them is thin: a serif, the foot
// of a stroke, or the valley that blur leaves between two strokes. Cuts are
// tried at such columns, and the classifier's scores choose among all the
// ways of parting the mark at them (one shortest path over the columns),
// judged against the whole.
#include "layout/Cuts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Cut columns tried per glyph: three thin stretches, enough for three
// letters, and the deepest valleys of the column sums; at most
// MostCutColumns in all bounds the scores one glyph costs.
constexpr std::size_t MostThinColumns = 9;
constexpr std::size_t MostValleyColumns = 6;
constexpr std::size_t MostCutColumns = 12;
// A glyph is read as at most this many letters.
constexpr std::size_t MostParts = 4;

struct CutTry {
  std::vector<Glyph> Parts;
  double Weakest = -std::numeric_limits<double>::infinity();
};

// A rejected part is worth less than any score: a parting with one is
// never kept, so the search goes no further along it.
constexpr double RejectedWorth = -1e300;
double Worth(const MarkScore& score) { return score.Rejected ? RejectedWorth : score.Score; }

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
std::vector<std::int32_t> ThinColumns(const MarkPixels& pixels, const std::vector<Column>& columns, std::int32_t left,
                                      std::int32_t narrowest) {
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
      if (chosen.size() < MostThinColumns && std::find(chosen.begin(), chosen.end(), x + left) == chosen.end()) {
        chosen.push_back(x + left);
      }
    }
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// Columns where the ink's amount is least in its neighbourhood: blurred
// letters touch along more than a thin serif, and the valley of the
// column sums is where one letter gives way to the next. The deepest
// valleys first, at most MostValleyColumns.
std::vector<std::int32_t> ValleyColumns(const std::vector<Column>& columns, std::int32_t left, std::int32_t narrowest) {
  const auto width = static_cast<std::int32_t>(columns.size());
  const auto ink = [&](std::int32_t x) { return columns[static_cast<std::size_t>(x)].Ink; };
  const std::int32_t reach = std::max(1, narrowest / 2);
  std::vector<std::int32_t> valleys;
  for (std::int32_t x = narrowest; x < width - narrowest; ++x) {
    bool least = true, below = false;
    for (std::int32_t d = -reach; d <= reach && least; ++d) {
      const std::int32_t n = std::clamp(x + d, 0, width - 1);
      least = ink(x) < ink(n) || (ink(x) == ink(n) && n >= x);  // the first of a flat bottom
      below = below || ink(x) < ink(n);
    }
    if (least && below) valleys.push_back(x);
  }
  std::stable_sort(valleys.begin(), valleys.end(), [&](std::int32_t a, std::int32_t b) { return ink(a) < ink(b); });
  if (valleys.size() > MostValleyColumns) valleys.resize(MostValleyColumns);
  for (std::int32_t& x : valleys) x += left;
  return valleys;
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

// The best split of a glyph into 2 .. partsAtMost parts at some of the cut
// columns: the one whose weakest part scores best (a shortest path over the
// cut columns, where a path's worth is its weakest step). Each part between
// two cut columns is scored once however often it is asked for, so a glyph
// costs at most (columns + 2)(columns + 1) / 2 scores, and two parts alone
// at most 2 (columns + 1).
struct CutSearch {
  const InkMarks& Marks;
  const Glyph& Whole;
  const MarkScorer& Score;
  std::vector<std::int32_t> Ends;  // a part ends at Ends[j] and the next starts one column on
  std::int32_t Narrowest = 1;
  std::int32_t Widest = 1;
  double Margin = 0;  // by which k + 1 parts must beat k

  std::vector<std::vector<Glyph>> Between;  // [i][j]: from Ends[i] + 1 to Ends[j], scored when used
  std::vector<std::vector<bool>> Scored;

  void Start() {
    Between.assign(Ends.size(), std::vector<Glyph>(Ends.size()));
    Scored.assign(Ends.size(), std::vector<bool>(Ends.size(), false));
  }

  const Glyph* PartBetween(std::size_t i, std::size_t j) {
    if (!Scored[i][j]) {
      Scored[i][j] = true;
      const std::int32_t from = Ends[i] + 1, to = Ends[j];
      if (to - from + 1 >= Narrowest && to - from + 1 <= Widest) Between[i][j] = Part(Marks, Whole, from, to, Score);
    }
    const Glyph& part = Between[i][j];
    return part.Pieces.empty() || part.Box.MaxX < part.Box.MinX ? nullptr : &part;
  }

  CutTry Best(std::size_t partsAtMost) {
    const std::size_t nodes = Ends.size();
    constexpr double None = -std::numeric_limits<double>::infinity();
    // worth[k][j]: the best weakest part of k parts from the glyph's left
    // edge to Ends[j]; from[k][j] the node before the last part.
    std::vector<std::vector<double>> worth(partsAtMost + 1, std::vector<double>(nodes, None));
    std::vector<std::vector<std::size_t>> from(partsAtMost + 1, std::vector<std::size_t>(nodes, 0));
    for (std::size_t j = 1; j < nodes; ++j) {
      if (const Glyph* part = PartBetween(0, j)) worth[1][j] = Worth(part->Score);
    }
    for (std::size_t k = 2; k <= partsAtMost; ++k) {
      // The last part ends at the glyph's right edge; earlier ones anywhere.
      for (std::size_t j = k == partsAtMost ? nodes - 1 : k; j < nodes; ++j) {
        for (std::size_t i = k - 1; i < j; ++i) {
          if (worth[k - 1][i] <= RejectedWorth) continue;  // none, or through a rejected part
          const Glyph* part = PartBetween(i, j);
          if (!part) continue;
          const double weakest = std::min(worth[k - 1][i], Worth(part->Score));
          if (weakest > worth[k][j]) {
            worth[k][j] = weakest;
            from[k][j] = i;
          }
        }
      }
    }
    // One more letter must earn its place: more, narrower parts each fit
    // some letter a little better by chance.
    CutTry best;
    std::size_t parts = 0;
    for (std::size_t k = 2; k <= partsAtMost; ++k) {
      const double margin = parts == 0 ? 0.0 : Margin;
      if (worth[k][nodes - 1] > best.Weakest + margin) {
        best.Weakest = worth[k][nodes - 1];
        parts = k;
      }
    }
    if (parts == 0) return CutTry{};
    std::vector<std::size_t> path{nodes - 1};
    for (std::size_t k = parts; k > 1; --k) path.push_back(from[k][path.back()]);
    path.push_back(0);
    std::reverse(path.begin(), path.end());
    for (std::size_t p = 1; p < path.size(); ++p) best.Parts.push_back(Between[path[p - 1]][path[p]]);
    return best;
  }
};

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
  // No capital is much wider than it is high (W, M at most about 1.3).
  const std::int32_t widest = std::max(narrowest, 3 * measure.LetterHeight / 2);
  std::vector<Glyph> out;
  out.reserve(glyphs.size());
  for (Glyph& glyph : glyphs) {
    if (!WorthTrying(glyph, measure)) {
      out.push_back(std::move(glyph));
      continue;
    }
    const MarkPixels pixels = GlyphPixels(marks, glyph);
    const std::vector<Column> sums = Columns(pixels);
    std::vector<std::int32_t> columns = ThinColumns(pixels, sums, glyph.Box.MinX, narrowest);
    for (const std::int32_t x : ValleyColumns(sums, glyph.Box.MinX, narrowest)) {
      if (columns.size() < MostCutColumns && std::find(columns.begin(), columns.end(), x) == columns.end()) {
        columns.push_back(x);
      }
    }
    std::sort(columns.begin(), columns.end());
    // Capitals are mostly 0.55 letter heights across or more: a glyph
    // holds at most that many, so a pair is not searched as four letters.
    const auto parts = static_cast<std::size_t>(
        std::clamp<std::int32_t>(20 * glyph.Box.Width() / (11 * std::max(1, measure.LetterHeight)), 2,
                                 static_cast<std::int32_t>(MostParts)));
    CutSearch search{marks, glyph, score, {}, narrowest, widest, measure.ScoreSpread / 2, {}, {}};
    search.Ends.push_back(glyph.Box.MinX - 1);
    search.Ends.insert(search.Ends.end(), columns.begin(), columns.end());
    search.Ends.push_back(glyph.Box.MaxX);
    search.Start();
    // Two letters first, as most touching marks are; more only when no
    // pair reads as well as the page's letters do.
    CutTry best = search.Best(2);
    if (parts > 2 && best.Weakest < measure.MedianScore - 3 * measure.ScoreSpread) best = search.Best(parts);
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
