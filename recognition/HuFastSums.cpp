// The fast raw and central sums of Hu's invariants. They store the very
// floats of the plain Extended route (HuMoments.cpp), step for step, while
// doing most steps in double and visiting only the ink:
//
// - Rows are read 64 positions at a time as a foreground bit mask, so white
//   runs cost a compare per four pixels and only set bits are visited.
// - Sx, Sy: every partial sum is a whole number (so is any float at or
//   above 2^24). While every partial sum of a chunk stays within 2^24 in
//   magnitude each r(S + x) is exact, so the chunk is added as integers;
//   past that, S + x is exact in double (below 2^53), and rounding it once
//   to float is r(S + x) itself.
// - Two floats (x and y are floats, below 2^24): their sum or difference
//   rounds to the same float through double as through Extended, since
//   both hold at least 2 * 24 + 1 bits, and their product is exact in
//   double. So dx, dx2 (once per column), dy, dy2, dy3 (once per row) and
//   the steps of mu20, mu02 and mu03 are rounded straight from double.
// - Each step acc <- r(acc + t) of mu11, mu12, mu21, mu30 has t a product of
//   two floats, exact in double (48 bits), but acc + t may not be. Halfway
//   points between floats have 25 bits, so rounding to double or to
//   Extended never crosses one and keeps one that is hit. Hence the double
//   sum d rounds to the float of the exact sum unless d is itself a halfway
//   point, and the plain route's Extended sum can only be one when d is.
//   Such a step is redone in Extended, as the plain route does it, and
//   counted.
// - The range FastSumsApply admits (n <= 2^22, |coordinates| <= 2^20) keeps
//   every sum normal and finite: a nonzero |dx| or |dy| is at least 2^-24
//   (|xbar| >= 1/n when nonzero), so a nonzero term is at least 2^-72 and a
//   nonzero sum at least 2^-119; no sum reaches 2^90. So the halfway test on
//   d's low bits is exact, and no step can overflow.
#include "recognition/HuFastSums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "recognition/WindowRowBits.h"

namespace {

constexpr int ChunkWidth = 64;
// Rows asked for ahead of the first pass: a glyph's row takes far less time
// than a fetch from memory.
constexpr int PrefetchRows = 8;
constexpr double ExactIntegerLimit = 16777216.0;  // 2^24: every whole number up to here is a float

inline int ChunkCount(const ScanWindow& window, int x0) { return std::min(ChunkWidth, window.Right - x0 + 1); }

// dx, dx2 and dx2 * dx of each column of the window.
struct ColumnTerms {
  double dx[FastSumsMaxWidth];
  double dx2[FastSumsMaxWidth];
  double dx3[FastSumsMaxWidth];
};

}  // namespace

bool FastSumsApply(const ScanWindow& window) {
  const auto inRange = [](int coordinate) { return std::abs(coordinate) <= FastSumsMaxCoordinate; };
  if (!inRange(window.Left) || !inRange(window.Right) || !inRange(window.Top) || !inRange(window.Bottom)) return false;
  const int width = window.Right - window.Left + 1;
  const int height = window.Bottom - window.Top + 1;
  return width >= 1 && width <= FastSumsMaxWidth && height >= 1 && height <= FastSumsMaxHeight;
}

RawMomentSums FastRawMoments(const TBitmap& image, const ScanWindow& window) {
  const double widestX = std::max(std::abs(window.Left), std::abs(window.Right));
  std::int32_t n = 0;
  double sx = 0.0;  // the float Sx, exactly
  double sy = 0.0;  // the float Sy, exactly
  for (int y = window.Top; y < window.Top + PrefetchRows && y <= window.Bottom; ++y) {
    PrefetchRow(image, y, window.Left, window.Right);
  }
  for (int y = window.Top; y <= window.Bottom; ++y) {
    const double absY = std::abs(y);
    if (y + PrefetchRows <= window.Bottom) PrefetchRow(image, y + PrefetchRows, window.Left, window.Right);
    for (int x0 = window.Left; x0 <= window.Right; x0 += ChunkWidth) {
      const std::uint64_t bits = ForegroundBits(image, y, x0, ChunkCount(window, x0));
      if (bits == 0) continue;
      int count = 0;
      std::int64_t chunkSumX = 0;
      for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1) {
        ++count;
        chunkSumX += x0 + std::countr_zero(rest);
      }
      n += count;
      if (std::abs(sx) + count * widestX <= ExactIntegerLimit) {
        sx += static_cast<double>(chunkSumX);  // n <- n + 1, Sx <- Sx + x, no rounding
      } else {
        for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1) {
          sx = RoundToFloat(sx + (x0 + std::countr_zero(rest)));  // Sx <- r(Sx + x)
        }
      }
      if (std::abs(sy) + count * absY <= ExactIntegerLimit) {
        sy += static_cast<double>(count) * y;  // Sy <- Sy + y, no rounding
      } else {
        for (int i = 0; i < count; ++i) sy = RoundToFloat(sy + y);  // Sy <- r(Sy + y)
      }
    }
  }
  return RawMomentSums{n, static_cast<float>(sx), static_cast<float>(sy)};
}

SecondThirdOrder FastCentralMoments(const TBitmap& image, const ScanWindow& window, const Centroid& centroid,
                                    std::int64_t& halfwayRedos) {
  ColumnTerms columns;  // only the window's width is filled
  const int width = window.Right - window.Left + 1;
  for (int i = 0; i < width; ++i) {
    const double dx = RoundToFloat(window.Left + i - static_cast<double>(centroid.x));  // dx <- r(x - xbar)
    columns.dx[i] = dx;
    columns.dx2[i] = RoundToFloat(dx * dx);           // dx2 <- r(dx dx), the product exact
    columns.dx3[i] = columns.dx2[i] * columns.dx[i];  // dx2 dx, exact
  }
  double m20 = 0.0, m11 = 0.0, m02 = 0.0, m30 = 0.0, m21 = 0.0, m12 = 0.0, m03 = 0.0;
  for (int y = window.Top; y <= window.Bottom; ++y) {
    const double dy = RoundToFloat(y - static_cast<double>(centroid.y));  // dy  <- r(y - ybar)
    const double dy2 = RoundToFloat(dy * dy);                      // dy2 <- r(dy dy)
    const double dy3 = RoundToFloat(dy2 * dy);                     // dy3 <- r(dy2 dy)
    for (int x0 = window.Left; x0 <= window.Right; x0 += ChunkWidth) {
      const std::uint64_t bits = ForegroundBits(image, y, x0, ChunkCount(window, x0));
      for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1) {
        const int column = x0 - window.Left + std::countr_zero(rest);
        const double dx = columns.dx[column];
        const double dx2 = columns.dx2[column];
        // Three sums of two floats need no halfway test (see above).
        m02 = RoundToFloat(m02 + dy2);                             // mu02 <- r(mu02 + dy2)
        m11 = CentralStep(m11, dx * dy, halfwayRedos);             // mu11 <- r(mu11 + dx dy)
        m20 = RoundToFloat(m20 + dx2);                             // mu20 <- r(mu20 + dx2)
        m03 = RoundToFloat(m03 + dy3);                             // mu03 <- r(mu03 + dy3)
        m12 = CentralStep(m12, dx * dy2, halfwayRedos);            // mu12 <- r(mu12 + dx dy2)
        m21 = CentralStep(m21, dx2 * dy, halfwayRedos);            // mu21 <- r(mu21 + dx2 dy)
        m30 = CentralStep(m30, columns.dx3[column], halfwayRedos); // mu30 <- r(mu30 + dx2 dx)
      }
    }
  }
  SecondThirdOrder mu;
  mu.m20 = static_cast<float>(m20);
  mu.m11 = static_cast<float>(m11);
  mu.m02 = static_cast<float>(m02);
  mu.m30 = static_cast<float>(m30);
  mu.m21 = static_cast<float>(m21);
  mu.m12 = static_cast<float>(m12);
  mu.m03 = static_cast<float>(m03);
  return mu;
}
