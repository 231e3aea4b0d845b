// Run-based labeling: each row's runs of ink are found and joined with the
// runs of the row above that they touch, corners included (8-connected),
// in a union-find forest over the runs. The root of a group is always its
// earliest run, so groups come out numbered by their first pixel; a second
// pass sorts the runs by group.
#include "segmentation/InkRuns.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "core/Colour.h"
#include "segmentation/WhiteSpans.h"

namespace {

// The first position p in x .. end-1 whose colour is white, or end.
int NextWhite(const std::uint32_t* colours, int x, int end) noexcept {
  while (x < end && !IsWhite(colours[x])) ++x;
  return x;
}

// The first position p in x .. width-1 whose bit is ink (or not), or width.
int NextBit(const std::uint32_t* row, int x, int width, bool ink) noexcept {
  while (x < width) {
    const std::uint32_t word = ink ? row[x >> 5] : ~row[x >> 5];
    const std::uint32_t from = word & (~0u >> (x & 31));  // bits at x and to its right
    if (from != 0) return std::min(width, (x & ~31) + std::countl_zero(from));
    x = (x & ~31) + 32;
  }
  return width;
}

// Root of run r, halving the path on the way.
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t r) noexcept {
  while (parent[r] != r) {
    parent[r] = parent[parent[r]];
    r = parent[r];
  }
  return r;
}

// The later root joins the earlier, so a root is its group's first run.
void Join(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b) noexcept {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a < b) parent[b] = a;
  if (b < a) parent[a] = b;
}

}  // namespace

namespace {

// The labeling over any page whose rows give their runs of ink:
// rowRuns(y, onRun) calls onRun(x, end) for each run x .. end-1 of row y,
// left to right.
template <class RowRuns>
InkMarks LabelRuns(int width, int height, RowRuns&& rowRuns) {
  InkMarks marks;
  marks.Width = width;
  marks.Height = height;
  std::vector<InkRun> runs;
  std::vector<std::uint32_t> parent;
  std::size_t above = 0;  // first run of the row above
  for (int y = 0; y < marks.Height; ++y) {
    const std::size_t rowStart = runs.size();
    std::size_t touching = above;  // first run above that may touch the next run
    rowRuns(y, [&](int x, int end) {
      if (runs.size() >= UINT32_MAX) throw std::length_error("too many runs of ink");
      const auto self = static_cast<std::uint32_t>(runs.size());
      runs.push_back(InkRun{y, x, end - 1});
      parent.push_back(self);
      // Runs above ending left of x - 1 touch neither this run nor a later one.
      while (touching < rowStart && runs[touching].X1 < x - 1) ++touching;
      for (std::size_t k = touching; k < rowStart && runs[k].X0 <= end; ++k) {
        Join(parent, static_cast<std::uint32_t>(k), self);
      }
    });
    above = rowStart;
  }

  // Group numbers in the order of the groups' first runs (a root precedes
  // every run of its group).
  std::vector<std::uint32_t> group(runs.size());
  std::uint32_t groups = 0;
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const std::uint32_t root = Root(parent, r);
    group[r] = root == r ? groups++ : group[root];
  }
  parent = {};
  marks.FirstRun.assign(groups + 1, 0);
  for (std::uint32_t r = 0; r < runs.size(); ++r) ++marks.FirstRun[group[r] + 1];
  for (std::uint32_t g = 0; g < groups; ++g) marks.FirstRun[g + 1] += marks.FirstRun[g];
  marks.Runs.resize(runs.size());
  marks.Boxes.resize(groups);
  marks.InkCount.assign(groups, 0);
  std::vector<std::uint32_t> next(marks.FirstRun.begin(), marks.FirstRun.end() - 1);
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const std::uint32_t g = group[r];
    const InkRun& run = runs[r];
    marks.Runs[next[g]++] = run;
    marks.Boxes[g] = Enclosing(marks.Boxes[g], PageBox{run.X0, run.Y, run.X1, run.Y});
    marks.InkCount[g] += run.X1 - run.X0 + 1;
  }
  return marks;
}

}  // namespace

InkMarks LabelInkRuns(const TBitmap& image) {
  return LabelRuns(image.Width(), image.Height(), [&](int y, auto&& onRun) {
    const std::uint32_t* colours = image.Row(y);
    const int width = image.Width();
    for (int x = NextNonWhite(colours, 0, width); x < width;) {
      const int end = NextWhite(colours, x, width);
      onRun(x, end);
      x = NextNonWhite(colours, end, width);
    }
  });
}

InkMarks LabelInkRuns(const InkBits& page) {
  return LabelRuns(page.Width, page.Height, [&](int y, auto&& onRun) {
    const std::uint32_t* row = page.Row(y);
    for (int x = NextBit(row, 0, page.Width, true); x < page.Width;) {
      const int end = NextBit(row, x, page.Width, false);
      onRun(x, end);
      x = NextBit(row, end, page.Width, true);
    }
  });
}

std::uint64_t CountInkRuns(const InkBits& page) {
  std::uint64_t runs = 0;
  const std::size_t fullWords = static_cast<std::size_t>(page.Width) / 32;
  const int tail = page.Width % 32;
  for (int y = 0; y < page.Height; ++y) {
    const std::uint32_t* row = page.Row(y);
    std::uint32_t left = 0;  // the bit left of the word's first: the last word's last
    for (std::size_t w = 0; w <= fullWords; ++w) {
      if (w == fullWords && tail == 0) break;
      const std::uint32_t word = w < fullWords ? row[w] : row[w] & (~0u << (32 - tail));
      // A run starts at an ink bit whose left neighbour is white.
      runs += static_cast<std::uint64_t>(std::popcount(word & ~((word >> 1) | (left << 31))));
      left = word & 1u;
    }
  }
  return runs;
}

std::uint64_t CountInkRuns(const TBitmap& image) {
  std::uint64_t runs = 0;
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint32_t* colours = image.Row(y);
    bool ink = false;
    for (int x = 0; x < image.Width(); ++x) {
      const bool here = !IsWhite(colours[x]);
      runs += here && !ink;
      ink = here;
    }
  }
  return runs;
}
