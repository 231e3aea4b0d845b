// A panel's white is labelled as ink on a bitmap of its box alone, so the
// cost follows the panels' area and not the page's.
#include "layout/Polarity.h"

#include <algorithm>

namespace {

bool IsPanel(const InkMarks& marks, std::uint32_t m, std::int32_t letterHeight) {
  const PageBox& box = marks.Boxes[m];
  const double height = std::max(1, letterHeight);
  const double area = static_cast<double>(box.Width()) * static_cast<double>(box.Height());
  return box.Width() >= MinPanelWidth * height && box.Height() >= MinPanelHeight * height &&
         static_cast<double>(marks.InkCount[m]) >= MinPanelFill * area;
}

bool Within(const PageBox& inner, const PageBox& outer) {
  return inner.MinX >= outer.MinX && inner.MaxX <= outer.MaxX && inner.MinY >= outer.MinY && inner.MaxY <= outer.MaxY;
}

// The white inside mark m's box, as marks on the page: its box's bits set,
// the ink of every mark within the box cleared (the panel and the dark
// counters of its light letters), shapes touching the box's edge left out.
InkMarks WhiteInside(const InkMarks& marks, std::uint32_t m) {
  const PageBox& box = marks.Boxes[m];
  const int width = box.Width(), height = box.Height();
  const std::size_t wordsPerRow = (static_cast<std::size_t>(width) + 31) / 32;
  std::vector<std::uint32_t> words(wordsPerRow * static_cast<std::size_t>(height), 0xffffffffu);
  for (std::uint32_t k = 0; k < marks.MarkCount(); ++k) {
    if (!Within(marks.Boxes[k], box)) continue;
    for (std::uint32_t r = marks.FirstRun[k]; r < marks.FirstRun[k + 1]; ++r) {
      const InkRun& run = marks.Runs[r];
      std::uint32_t* row = words.data() + static_cast<std::size_t>(run.Y - box.MinY) * wordsPerRow;
      for (std::int32_t x = run.X0 - box.MinX; x <= run.X1 - box.MinX; ++x) {
        row[static_cast<std::size_t>(x) / 32] &= ~(0x80000000u >> (x % 32));
      }
    }
  }
  const InkMarks white = LabelInkRuns(InkBits{width, height, wordsPerRow, words.data()});
  InkMarks inside;
  inside.Width = marks.Width;
  inside.Height = marks.Height;
  inside.FirstRun.push_back(0);
  for (std::size_t w = 0; w < white.MarkCount(); ++w) {
    const PageBox& b = white.Boxes[w];
    if (b.MinX == 0 || b.MinY == 0 || b.MaxX == width - 1 || b.MaxY == height - 1) continue;
    for (std::uint32_t r = white.FirstRun[w]; r < white.FirstRun[w + 1]; ++r) {
      const InkRun& run = white.Runs[r];
      inside.Runs.push_back(InkRun{run.Y + box.MinY, run.X0 + box.MinX, run.X1 + box.MinX});
    }
    inside.FirstRun.push_back(static_cast<std::uint32_t>(inside.Runs.size()));
    inside.Boxes.push_back(PageBox{b.MinX + box.MinX, b.MinY + box.MinY, b.MaxX + box.MinX, b.MaxY + box.MinY});
    inside.InkCount.push_back(white.InkCount[w]);
  }
  return inside;
}

// Marks of from appended to to.
void Append(InkMarks& to, const InkMarks& from, std::size_t m) {
  for (std::uint32_t r = from.FirstRun[m]; r < from.FirstRun[m + 1]; ++r) to.Runs.push_back(from.Runs[r]);
  to.FirstRun.push_back(static_cast<std::uint32_t>(to.Runs.size()));
  to.Boxes.push_back(from.Boxes[m]);
  to.InkCount.push_back(from.InkCount[m]);
}

}  // namespace

std::vector<std::uint32_t> FindPanels(const InkMarks& marks, std::int32_t letterHeight) {
  std::vector<std::uint32_t> found;
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    if (IsPanel(marks, m, letterHeight)) found.push_back(m);
  }
  if (found.size() > MaxPanels) {
    // A page of many dark shapes (a picture's halftone, say): the largest.
    const auto area = [&](std::uint32_t m) {
      return static_cast<std::int64_t>(marks.Boxes[m].Width()) * marks.Boxes[m].Height();
    };
    std::nth_element(found.begin(), found.begin() + MaxPanels, found.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return area(a) > area(b); });
    found.resize(MaxPanels);
    std::sort(found.begin(), found.end());
  }
  return found;
}

InkMarks WithPanelsReversed(const InkMarks& marks, const std::vector<std::uint32_t>& panels) {
  InkMarks out;
  out.Width = marks.Width;
  out.Height = marks.Height;
  out.FirstRun.push_back(0);
  // The panels and every mark within one give way to the panels' white.
  std::vector<bool> replaced(marks.MarkCount(), false);
  for (const std::uint32_t p : panels) {
    for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) replaced[m] = replaced[m] || Within(marks.Boxes[m], marks.Boxes[p]);
  }
  for (std::uint32_t m = 0; m < marks.MarkCount(); ++m) {
    if (!replaced[m]) Append(out, marks, m);
  }
  for (const std::uint32_t m : panels) {
    const InkMarks inside = WhiteInside(marks, m);
    for (std::size_t w = 0; w < inside.MarkCount(); ++w) Append(out, inside, w);
  }
  return out;
}
