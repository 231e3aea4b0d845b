// Invariants through ComputeWindowInvariants on a real TBitmap, and the
// double-precision moments the prototypes move in.
#include "tools/templates/GlyphFeatures.h"

#include <cmath>
#include <stdexcept>

#include "recognition/HuMoments.h"

// Turns a glyph's ink into the numbers shapes are compared by, along two separate paths. One draws
// the glyph on a bitmap laid out like a template and hands it to the recognition code for its
// invariants. The other computes moments in double straight from the ink, and their seven-element
// array feeds the Hu formulas in a fixed order. A flood fill counts the pieces a glyph falls into.
// Nothing is kept between calls.
TBitmap TemplateImage(const GlyphBitmap& glyph, int width, int height) {
  if (glyph.Width + TemplateMargin > width || glyph.Rows + TemplateMargin > height) {
    throw std::invalid_argument("a glyph does not fit on the template canvas");
  }
  TBitmap image;
  image.SetSize(width, height);
  for (int y = 0; y < glyph.Rows; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      if (glyph.At(x, y)) image.SetPixel(x + TemplateMargin, y + TemplateMargin, 0x00000000u);
    }
  }
  return image;
}

HuFeatures GlyphInvariants(const GlyphBitmap& glyph) {
  // A 20 x 30 glyph gets a 24 x 34 canvas, and the window ends at its last column and row, 23 and
  // 33.
  const TBitmap image = TemplateImage(glyph, glyph.Width + 2 * TemplateMargin, glyph.Rows + 2 * TemplateMargin);
  HuFeatures features{};
  ComputeWindowInvariants(image, ScanWindow{0, 0, image.Width() - 1, image.Height() - 1}, features);
  return features;
}

// The first pass finds the centroid, the second sums powers of the distances from it, so the
// glyph's position cancels out. The glyph must have ink, since the ink count is the divisor.
std::array<double, 7> NormalizedCentralMoments(const GlyphBitmap& glyph) {
  double n = 0, sx = 0, sy = 0;
  for (int y = 0; y < glyph.Rows; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      if (!glyph.At(x, y)) continue;
      n += 1;
      sx += x;
      sy += y;
    }
  }
  const double cx = sx / n, cy = sy / n;
  double m20 = 0, m11 = 0, m02 = 0, m30 = 0, m21 = 0, m12 = 0, m03 = 0;
  for (int y = 0; y < glyph.Rows; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      if (!glyph.At(x, y)) continue;
      const double dx = x - cx, dy = y - cy;
      m20 += dx * dx;
      m11 += dx * dy;
      m02 += dy * dy;
      m30 += dx * dx * dx;
      m21 += dx * dx * dy;
      m12 += dx * dy * dy;
      m03 += dy * dy * dy;
    }
  }
  // Order 2 divides by n^2 and order 3 by n^2.5. A 2 x 2 square has n = 4 and m20 = 4 x 0.25 = 1,
  // so eta20 = 1/16.
  const double n2 = n * n, n25 = n2 * std::sqrt(n);  // eta_pq = mu_pq / n^(1 + (p+q)/2)
  return {m20 / n2, m11 / n2, m02 / n2, m30 / n25, m21 / n25, m12 / n25, m03 / n25};
}

std::array<double, 7> HuFromEta(const std::array<double, 7>& eta) {
  const double e20 = eta[0], e11 = eta[1], e02 = eta[2], e30 = eta[3], e21 = eta[4], e12 = eta[5], e03 = eta[6];
  // C is B negated. Mirroring a shape flips the sign of the seventh value alone; the other six
  // stay the same.
  const double A = e30 - 3 * e12, B = e03 - 3 * e21, C = 3 * e21 - e03;
  const double S = e30 + e12, T = e21 + e03, D = e20 - e02;
  return {e20 + e02,
          D * D + 4 * e11 * e11,
          A * A + B * B,
          S * S + T * T,
          A * S * (S * S - 3 * T * T) + B * T * (T * T - 3 * S * S),
          D * (S * S - T * T) + 4 * e11 * S * T,
          C * S * (S * S - 3 * T * T) + A * T * (T * T - 3 * S * S)};
}

int ComponentCount(const GlyphBitmap& glyph) {
  std::vector<int> seen(glyph.Ink.size(), 0);
  std::vector<int> stack;
  int count = 0;
  for (int start = 0; start < static_cast<int>(glyph.Ink.size()); ++start) {
    if (!glyph.Ink[static_cast<std::size_t>(start)] || seen[static_cast<std::size_t>(start)]) continue;
    ++count;
    // Pixels are marked when pushed, not when popped, so none enters the stack twice.
    seen[static_cast<std::size_t>(start)] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % glyph.Width, y = at / glyph.Width;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // Must come before the index is formed: at width 5, the right neighbour of pixel 4 would
          // otherwise be index 5, the start of the next row.
          if (nx < 0 || ny < 0 || nx >= glyph.Width || ny >= glyph.Rows) continue;
          const int next = ny * glyph.Width + nx;
          if (!glyph.Ink[static_cast<std::size_t>(next)] || seen[static_cast<std::size_t>(next)]) continue;
          seen[static_cast<std::size_t>(next)] = 1;
          stack.push_back(next);
        }
      }
    }
  }
  return count;
}
