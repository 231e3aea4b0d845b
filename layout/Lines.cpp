// Lines are grown from the letter-sized marks taken top to bottom; each
// line keeps its marks' tops and bottoms so its core follows the median
// rather than the extremes.
#include "layout/Lines.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "layout/Median.h"

namespace {

struct GrowingLine {
  std::vector<std::int32_t> Tops;
  std::vector<std::int32_t> Bottoms;
  std::int32_t Top = 0;
  std::int32_t Bottom = 0;
  std::vector<std::uint32_t> Marks;

  void Add(std::uint32_t m, const PageBox& box) {
    Marks.push_back(m);
    Tops.push_back(box.MinY);
    Bottoms.push_back(box.MaxY);
    // The median of a few marks, then of every 8th addition: enough to
    // follow the line without sorting on every mark.
    if (Tops.size() <= 8 || Tops.size() % 8 == 0) {
      Top = UpperMedian(Tops);
      Bottom = UpperMedian(Bottoms);
    }
  }
};

std::int32_t Overlap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
  return std::min(a1, b1) - std::max(a0, b0) + 1;
}

}  // namespace

LineGrouping GroupLines(const InkMarks& marks) {
  std::vector<std::uint32_t> all(marks.MarkCount());
  std::iota(all.begin(), all.end(), 0u);
  return GroupLines(marks, std::move(all));
}

LineGrouping GroupLines(const InkMarks& marks, std::vector<std::uint32_t> byTop) {
  LineGrouping grouping;
  const std::size_t count = byTop.size();
  if (count == 0) return grouping;
  std::vector<std::int32_t> heights(count);
  for (std::size_t i = 0; i < count; ++i) heights[i] = marks.Boxes[byTop[i]].Height();
  const std::int32_t medianHeight = UpperMedian(heights);
  grouping.LetterHeight = medianHeight;

  std::sort(byTop.begin(), byTop.end(), [&](std::uint32_t a, std::uint32_t b) {
    const PageBox& x = marks.Boxes[a];
    const PageBox& y = marks.Boxes[b];
    return x.MinY + x.MaxY != y.MinY + y.MaxY ? x.MinY + x.MaxY < y.MinY + y.MaxY : a < b;
  });

  // Lines still open: one whose core ends above the marks now met is left,
  // so each mark is compared with a few lines only.
  std::vector<GrowingLine> lines;
  std::vector<std::size_t> open;
  std::vector<std::uint32_t> small;
  std::vector<std::uint32_t> shortOnes;
  for (const std::uint32_t m : byTop) {
    const PageBox& box = marks.Boxes[m];
    if (2 * box.Height() < medianHeight) {
      small.push_back(m);
      continue;
    }
    // Quotes and dashes may reach half a short letter's height: they start
    // no line while a line of letters can take them.
    if (4 * box.Height() < 3 * medianHeight) {
      shortOnes.push_back(m);
      continue;
    }
    std::erase_if(open, [&](std::size_t l) { return lines[l].Bottom < box.MinY - 2 * medianHeight; });
    std::size_t best = lines.size();
    std::int32_t bestOverlap = 0;
    for (const std::size_t l : open) {
      const GrowingLine& line = lines[l];
      const std::int32_t overlap = Overlap(box.MinY, box.MaxY, line.Top, line.Bottom);
      const std::int32_t needed = std::min(box.Height(), line.Bottom - line.Top + 1) / 2;
      if (overlap > needed && overlap > bestOverlap) {
        best = l;
        bestOverlap = overlap;
      }
    }
    if (best == lines.size()) {
      lines.emplace_back();
      open.push_back(best);
    }
    lines[best].Add(m, box);
  }

  // A short mark joins the line whose core, grown by half, holds its
  // middle (the nearest), else lines of short marks alone are grown.
  std::vector<GrowingLine> shortLines;
  for (const std::uint32_t m : shortOnes) {
    const PageBox& box = marks.Boxes[m];
    const std::int32_t middle = (box.MinY + box.MaxY) / 2;
    std::size_t best = lines.size();
    std::int32_t bestDistance = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::int32_t half = (lines[l].Bottom - lines[l].Top + 1) / 2;
      if (middle < lines[l].Top - half || middle > lines[l].Bottom + half) continue;
      const std::int32_t distance = std::abs(2 * middle - lines[l].Top - lines[l].Bottom);
      if (best == lines.size() || distance < bestDistance) {
        best = l;
        bestDistance = distance;
      }
    }
    if (best != lines.size()) {
      lines[best].Marks.push_back(m);
      continue;
    }
    std::size_t into = shortLines.size();
    for (std::size_t l = 0; l < shortLines.size(); ++l) {
      const GrowingLine& line = shortLines[l];
      if (Overlap(box.MinY, box.MaxY, line.Top, line.Bottom) > std::min(box.Height(), line.Bottom - line.Top + 1) / 2) into = l;
    }
    if (into == shortLines.size()) shortLines.emplace_back();
    shortLines[into].Add(m, box);
  }
  for (GrowingLine& line : shortLines) lines.push_back(std::move(line));

  std::sort(lines.begin(), lines.end(), [](const GrowingLine& a, const GrowingLine& b) {
    return a.Top + a.Bottom < b.Top + b.Bottom;
  });
  std::int32_t tallestCore = 0;
  for (const GrowingLine& line : lines) tallestCore = std::max(tallestCore, line.Bottom - line.Top + 1);

  // Small marks to the line whose core, grown by half, holds their middle;
  // only lines whose middle lies within a core's height can.
  for (const std::uint32_t m : small) {
    const PageBox& box = marks.Boxes[m];
    const std::int32_t middle = (box.MinY + box.MaxY) / 2;
    auto first = std::lower_bound(lines.begin(), lines.end(), 2 * (middle - tallestCore),
                                  [](const GrowingLine& line, std::int32_t twice) { return line.Top + line.Bottom < twice; });
    std::size_t best = lines.size();
    std::int32_t bestDistance = 0;
    for (auto at = first; at != lines.end() && at->Top + at->Bottom <= 2 * (middle + tallestCore); ++at) {
      const GrowingLine& line = *at;
      const std::int32_t half = (line.Bottom - line.Top + 1) / 2;
      if (middle < line.Top - half || middle > line.Bottom + half) continue;
      const std::int32_t distance = std::abs(2 * middle - line.Top - line.Bottom);
      if (best == lines.size() || distance < bestDistance) {
        best = static_cast<std::size_t>(at - lines.begin());
        bestDistance = distance;
      }
    }
    if (best == lines.size()) {
      grouping.Strays.push_back(m);
    } else {
      lines[best].Marks.push_back(m);
    }
  }

  for (GrowingLine& line : lines) {
    MarkLine out;
    out.Top = line.Top;
    out.Bottom = line.Bottom;
    out.Marks = std::move(line.Marks);
    std::sort(out.Marks.begin(), out.Marks.end(), [&](std::uint32_t a, std::uint32_t b) {
      return marks.Boxes[a].MinX != marks.Boxes[b].MinX ? marks.Boxes[a].MinX < marks.Boxes[b].MinX : a < b;
    });
    grouping.Lines.push_back(std::move(out));
  }
  return grouping;
}
