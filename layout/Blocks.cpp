// A recursive cut of the page along its white bands. Columns are cut
// before paragraphs, so two columns whose lines happen to stand level are
// not read straight across; the rows of a ruled table are cut before its
// columns, so a table reads row by row. Each cut is measured against the
// page's own letters and line gaps.
#include "layout/Blocks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "layout/Median.h"

namespace {

struct Gap {
  std::int32_t From = 0;  // first white row (or column)
  std::int32_t To = 0;    // last
  std::int32_t Size() const { return To - From + 1; }
};

// The white between the marks' spans on one axis, inside their extent.
template <class Span>
std::vector<Gap> GapsBetween(const InkMarks& marks, const std::vector<std::uint32_t>& part, Span span) {
  std::vector<std::pair<std::int32_t, std::int32_t>> spans;
  spans.reserve(part.size());
  for (const std::uint32_t m : part) spans.push_back(span(marks.Boxes[m]));
  std::sort(spans.begin(), spans.end());
  std::vector<Gap> gaps;
  std::int32_t reach = spans.empty() ? 0 : spans.front().second;
  for (const auto& [from, to] : spans) {
    if (from > reach + 1) gaps.push_back(Gap{reach + 1, from - 1});
    reach = std::max(reach, to);
  }
  return gaps;
}

std::int32_t Overlap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0) + 1);
}

class BlockCutter {
 public:
  BlockCutter(const InkMarks& marks, const PageRules& rules, const PageSpacing& spacing)
      : Marks(marks), Rules(rules), Height(std::max(1, spacing.LetterHeight)), LineGap(spacing.LineGap) {}

  // tableRow: the part is a row of a table, whose cells are cut at column
  // gaps as a tall part's are.
  void Cut(std::vector<std::uint32_t> part, int depth, bool tableRow = false) {
    if (part.empty()) return;
    PageBox box;
    for (const std::uint32_t m : part) box = Enclosing(box, Marks.Boxes[m]);
    if (depth < MaxBlockDepth && part.size() > 1) {
      const std::vector<Gap> across = GapsBetween(Marks, part, [](const PageBox& b) { return std::pair{b.MinY, b.MaxY}; });
      const std::vector<Gap> down = GapsBetween(Marks, part, [](const PageBox& b) { return std::pair{b.MinX, b.MaxX}; });
      std::vector<Gap> cuts;
      for (const Gap& gap : across) {
        if (HoldsRule(gap, box, true)) cuts.push_back(gap);
      }
      if (!cuts.empty()) return CutAt(part, cuts, true, depth);
      const bool shortPart = !tableRow && LinesIn(box) < 2.5;
      const double columnGap = (shortPart ? ShortColumnGapHeights : ColumnGapHeights) * Height;
      for (const Gap& gap : down) {
        if (gap.Size() >= columnGap || HoldsRule(gap, box, false)) cuts.push_back(gap);
      }
      if (!cuts.empty() && !tableRow && IsTable(Pieces(part, cuts, false))) {
        for (std::vector<std::uint32_t>& row : Pieces(part, across, true)) Cut(std::move(row), depth + 1, true);
        return;
      }
      if (!cuts.empty()) return CutAt(part, cuts, false, depth);
      const double blockGap = std::max<double>(Height, BlockGapFactor * LineGap);
      for (const Gap& gap : across) {
        if (gap.Size() > blockGap) cuts.push_back(gap);
      }
      // Each cut weighed costs a sort of the pieces around it: a page of
      // many paragraph gaps at one level is cut at all of them.
      if (!cuts.empty() && cuts.size() <= MaxWeighedCuts) cuts = KeepColumnsWhole(part, cuts);
      if (!cuts.empty()) return CutAt(part, cuts, true, depth);
    }
    Blocks.push_back(MarkBlock{box, std::move(part)});
  }

  std::vector<MarkBlock> Blocks;

 private:
  // How many lines a part of this height holds, about.
  double LinesIn(const PageBox& box) const {
    return static_cast<double>(box.Height() + LineGap) / static_cast<double>(Height + LineGap);
  }

  // The cuts less those that only end a paragraph within columns that go
  // on below it: where the pieces on both sides, taken together, still
  // have a gutter down them and the gap is at most two lines high. A cut
  // there would take the paragraph after it out of its column.
  std::vector<Gap> KeepColumnsWhole(const std::vector<std::uint32_t>& part, const std::vector<Gap>& cuts) const {
    const std::vector<std::vector<std::uint32_t>> pieces = Pieces(part, cuts, true);
    std::vector<Gap> kept;
    std::vector<std::uint32_t> current = pieces[0];
    const double columnGap = ColumnGapHeights * Height;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      std::vector<std::uint32_t> joined = current;
      joined.insert(joined.end(), pieces[i].begin(), pieces[i].end());
      bool gutter = false;
      if (cuts[i - 1].Size() <= 2 * (Height + LineGap)) {
        for (const Gap& down : GapsBetween(Marks, joined, [](const PageBox& b) { return std::pair{b.MinX, b.MaxX}; })) {
          gutter = gutter || down.Size() >= columnGap;
        }
      }
      if (gutter) {
        current = std::move(joined);
      } else {
        kept.push_back(cuts[i - 1]);
        current = pieces[i];
      }
    }
    return kept;
  }

  // Whether pieces side by side are a table's columns rather than columns
  // of text: each holds the same rows of one line, level with the others'
  // (a table's cells stand in rows; text columns' lines rarely all do),
  // and in one of them a third of the rows fill less than MinTextFill of
  // its width (cells are ragged; a column of text is mostly full).
  bool IsTable(const std::vector<std::vector<std::uint32_t>>& pieces) const {
    std::vector<std::vector<Gap>> rows;
    bool ragged = false;
    for (const std::vector<std::uint32_t>& piece : pieces) {
      rows.push_back(Rows(piece));
      if (rows.back().size() != rows.front().size() || rows.back().size() < 2) return false;
      PageBox box;
      for (const std::uint32_t m : piece) box = Enclosing(box, Marks.Boxes[m]);
      std::vector<PageBox> rowBoxes(rows.back().size());
      for (const std::uint32_t m : piece) {
        const PageBox& b = Marks.Boxes[m];
        const auto row = std::upper_bound(rows.back().begin(), rows.back().end(), b.MinY,
                                          [](std::int32_t y, const Gap& g) { return y < g.From; }) - 1;
        rowBoxes[static_cast<std::size_t>(row - rows.back().begin())] =
            Enclosing(rowBoxes[static_cast<std::size_t>(row - rows.back().begin())], b);
      }
      std::size_t narrow = 0;
      for (const PageBox& row : rowBoxes) narrow += row.Width() < MinTextFill * box.Width();
      ragged = ragged || 3 * narrow >= rowBoxes.size();
    }
    for (std::size_t p = 1; p < rows.size(); ++p) {
      for (std::size_t r = 0; r < rows[p].size(); ++r) {
        const Gap& a = rows[p - 1][r];
        const Gap& b = rows[p][r];
        if (2 * Overlap(a.From, a.To, b.From, b.To) <= std::min(a.Size(), b.Size())) return false;
        if (std::max(a.Size(), b.Size()) > 2 * Height) return false;  // a row of more than one line
      }
    }
    return ragged;
  }

  // The rows a piece's marks stand in, top to bottom.
  std::vector<Gap> Rows(const std::vector<std::uint32_t>& piece) const {
    std::vector<Gap> rows;
    PageBox box;
    for (const std::uint32_t m : piece) box = Enclosing(box, Marks.Boxes[m]);
    std::int32_t from = box.MinY;
    for (const Gap& gap : GapsBetween(Marks, piece, [](const PageBox& b) { return std::pair{b.MinY, b.MaxY}; })) {
      rows.push_back(Gap{from, gap.From - 1});
      from = gap.To + 1;
    }
    rows.push_back(Gap{from, box.MaxY});
    return rows;
  }

  // Whether a rule lies in the gap and runs over most of the part.
  bool HoldsRule(const Gap& gap, const PageBox& box, bool horizontal) const {
    for (const RuleSeparator& rule : Rules.Separators) {
      if (rule.Horizontal != horizontal) continue;
      const PageBox& r = rule.Box;
      if (horizontal) {
        if (r.MinY >= gap.From && r.MaxY <= gap.To && 5 * Overlap(r.MinX, r.MaxX, box.MinX, box.MaxX) >= 3 * box.Width()) {
          return true;
        }
      } else if (r.MinX >= gap.From && r.MaxX <= gap.To &&
                 5 * Overlap(r.MinY, r.MaxY, box.MinY, box.MaxY) >= 3 * box.Height()) {
        return true;
      }
    }
    return false;
  }

  // The part's marks into the pieces between the cuts, each cut further.
  void CutAt(const std::vector<std::uint32_t>& part, const std::vector<Gap>& cuts, bool horizontal, int depth) {
    for (std::vector<std::uint32_t>& piece : Pieces(part, cuts, horizontal)) Cut(std::move(piece), depth + 1);
  }

  // The part's marks between the cuts, in the cuts' order.
  std::vector<std::vector<std::uint32_t>> Pieces(const std::vector<std::uint32_t>& part, const std::vector<Gap>& cuts,
                                                 bool horizontal) const {
    std::vector<std::vector<std::uint32_t>> pieces(cuts.size() + 1);
    for (const std::uint32_t m : part) {
      const PageBox& b = Marks.Boxes[m];
      const std::int32_t at = horizontal ? b.MinY : b.MinX;
      const auto after = std::upper_bound(cuts.begin(), cuts.end(), at, [](std::int32_t v, const Gap& g) { return v < g.From; });
      pieces[static_cast<std::size_t>(after - cuts.begin())].push_back(m);
    }
    return pieces;
  }

  const InkMarks& Marks;
  const PageRules& Rules;
  std::int32_t Height;
  std::int32_t LineGap;
};

std::int64_t DistanceToBox(const PageBox& box, std::int32_t x, std::int32_t y) {
  const std::int64_t dx = x < box.MinX ? box.MinX - x : x > box.MaxX ? x - box.MaxX : 0;
  const std::int64_t dy = y < box.MinY ? box.MinY - y : y > box.MaxY ? y - box.MaxY : 0;
  return dx * dx + dy * dy;
}

// The blocks by the cells of a coarse grid their boxes touch, so a small
// mark is compared with the blocks around it and not with all of them.
class BlockGrid {
 public:
  BlockGrid(const std::vector<MarkBlock>& blocks, int width, int height)
      : CellWidth(std::max(1, (width + Side - 1) / Side)), CellHeight(std::max(1, (height + Side - 1) / Side)),
        Cells(static_cast<std::size_t>(Side * Side)) {
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const PageBox& box = blocks[k].Box;
      if (box.MaxX < box.MinX) continue;
      for (int cy = CellY(box.MinY); cy <= CellY(box.MaxY); ++cy) {
        for (int cx = CellX(box.MinX); cx <= CellX(box.MaxX); ++cx) Cells[Index(cx, cy)].push_back(k);
      }
    }
  }

  // The block whose box holds (x, y), else one of the nearest: the nearest
  // among those in the first ring of cells around (x, y) that has any, and
  // the ring after it. Block 0 when no block has a box.
  std::size_t Nearest(const std::vector<MarkBlock>& blocks, std::int32_t x, std::int32_t y) const {
    const int cx = CellX(x), cy = CellY(y);
    std::size_t nearest = 0;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    int lastRing = Side;
    for (int ring = 0; ring <= lastRing && ring < Side; ++ring) {
      for (int gy = cy - ring; gy <= cy + ring; ++gy) {
        for (int gx = cx - ring; gx <= cx + ring; ++gx) {
          if (gx < 0 || gy < 0 || gx >= Side || gy >= Side) continue;
          if (std::max(std::abs(gx - cx), std::abs(gy - cy)) != ring) continue;
          for (const std::size_t k : Cells[Index(gx, gy)]) {
            const std::int64_t distance = DistanceToBox(blocks[k].Box, x, y);
            if (distance < nearestDistance) {
              nearest = k;
              nearestDistance = distance;
            }
          }
        }
      }
      if (nearestDistance == 0) break;
      if (nearestDistance != std::numeric_limits<std::int64_t>::max() && lastRing == Side) lastRing = ring + 1;
    }
    return nearest;
  }

 private:
  static constexpr int Side = 64;
  int CellX(std::int32_t x) const { return std::clamp(x / CellWidth, 0, Side - 1); }
  int CellY(std::int32_t y) const { return std::clamp(y / CellHeight, 0, Side - 1); }
  static std::size_t Index(int cx, int cy) { return static_cast<std::size_t>(cy * Side + cx); }

  int CellWidth;
  int CellHeight;
  std::vector<std::vector<std::size_t>> Cells;
};

}  // namespace

PageSpacing MeasureSpacing(const InkMarks& marks, const std::vector<bool>& isRule) {
  PageSpacing spacing;
  std::vector<std::int32_t> heights;
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    if (!isRule[m]) heights.push_back(marks.Boxes[m].Height());
  }
  spacing.LetterHeight = UpperMedian(heights);
  if (spacing.LetterHeight <= 0) return spacing;
  // Marks by stretches of columns a letter high, each stretch top to bottom:
  // the first mark wholly below a mark is the next line's in that stretch.
  const std::int32_t binWidth = std::max(1, spacing.LetterHeight);
  std::vector<std::vector<PageBox>> bins(static_cast<std::size_t>(marks.Width / binWidth + 1));
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    const PageBox& b = marks.Boxes[m];
    if (isRule[m] || 2 * b.Height() < spacing.LetterHeight) continue;
    const std::size_t bin = static_cast<std::size_t>(std::clamp((b.MinX + b.MaxX) / 2 / binWidth, 0, marks.Width / binWidth));
    bins[bin].push_back(b);
  }
  std::vector<std::int32_t> gaps;
  for (std::vector<PageBox>& bin : bins) {
    std::sort(bin.begin(), bin.end(), [](const PageBox& a, const PageBox& b) { return a.MinY < b.MinY; });
    for (const PageBox& b : bin) {
      const auto below = std::upper_bound(bin.begin(), bin.end(), b.MaxY, [](std::int32_t y, const PageBox& o) { return y < o.MinY; });
      if (below != bin.end()) gaps.push_back(below->MinY - b.MaxY - 1);
    }
  }
  spacing.LineGap = UpperMedian(gaps);
  return spacing;
}

std::vector<MarkBlock> FindBlocks(const InkMarks& marks, const PageRules& rules, const PageSpacing& spacing) {
  std::vector<std::uint32_t> letters;
  std::vector<std::uint32_t> small;
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    if (rules.IsRule[m]) continue;
    (2 * marks.Boxes[m].Height() >= spacing.LetterHeight ? letters : small).push_back(m);
  }
  BlockCutter cutter(marks, rules, spacing);
  cutter.Cut(std::move(letters), 0);
  std::vector<MarkBlock> blocks = std::move(cutter.Blocks);
  if (blocks.empty()) {
    if (!small.empty()) blocks.push_back(MarkBlock{PageBox{}, {}});
  }
  const BlockGrid grid(blocks, marks.Width, marks.Height);
  for (const std::uint32_t m : small) {
    const PageBox& b = marks.Boxes[m];
    blocks[grid.Nearest(blocks, (b.MinX + b.MaxX) / 2, (b.MinY + b.MaxY) / 2)].Marks.push_back(m);
  }
  return blocks;
}
