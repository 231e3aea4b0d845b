#include "recognition/refined/InkGrid.h"

#include <algorithm>
#include <vector>

#include "core/ExtendedMath.h"

namespace {

// Overlap of [a0, a1) with [b0, b1), 0 when they do not meet.
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
  return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

void InkGrid(const std::uint8_t* ink, int stride, int width, int height, int side, float* shares) {
  std::int64_t sums[MaxGridSide * MaxGridSide] = {};
  std::int64_t rowSums[MaxGridSide + 1];
  const std::int64_t n = side, w = width, h = height;
  // Each column's overlap with the first cell it meets and with the next:
  // a column is n wide and a cell w, so with w >= n it meets at most two.
  thread_local std::vector<std::int64_t> firstCell, firstOverlap;
  const bool twoCells = w >= n;
  if (twoCells) {
    firstCell.resize(static_cast<std::size_t>(w));
    firstOverlap.resize(static_cast<std::size_t>(w));
    for (std::int64_t x = 0; x < w; ++x) {
      const std::int64_t c = (n * x) / w;
      firstCell[static_cast<std::size_t>(x)] = c;
      firstOverlap[static_cast<std::size_t>(x)] = Overlap(n * x, n * x + n, c * w, c * w + w);
    }
  }
  for (std::int64_t y = 0; y < h; ++y) {
    // This row's ink, weighted by each column's overlap with each cell.
    std::fill(rowSums, rowSums + side + 1, 0);
    const std::uint8_t* row = ink + y * stride;
    for (std::int64_t x = 0; x < w; ++x) {
      if (row[x] == 0) continue;
      if (twoCells) {
        const std::size_t at = static_cast<std::size_t>(x);
        rowSums[firstCell[at]] += firstOverlap[at];
        rowSums[firstCell[at] + 1] += n - firstOverlap[at];  // past the last cell only when 0
        continue;
      }
      for (std::int64_t c = (n * x) / w; c < n && c * w < n * x + n; ++c) rowSums[c] += Overlap(n * x, n * x + n, c * w, c * w + w);
    }
    for (std::int64_t r = (n * y) / h; r < n && r * h < n * y + n; ++r) {
      const std::int64_t oy = Overlap(n * y, n * y + n, r * h, r * h + h);
      for (std::int64_t c = 0; c < n; ++c) sums[r * n + c] += oy * rowSums[c];
    }
  }
  const Extended area = static_cast<Extended>(w) * static_cast<Extended>(h);
  for (int cell = 0; cell < side * side; ++cell) shares[cell] = static_cast<float>(static_cast<Extended>(sums[cell]) / area);
}
