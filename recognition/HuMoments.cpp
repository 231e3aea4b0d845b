// ComputeWindowInvariants: Hu's seven moment invariants (M.-K. Hu, "Visual
// pattern recognition by moment invariants", IRE Trans. Inf. Theory, 1962)
// of one scan window, staged RawMoments -> CentralMoments ->
// NormalizedMoments -> HuInvariants.
//
// The arithmetic is part of the behaviour, not an implementation detail:
// every intermediate is Extended (80-bit), every value the method keeps
// between steps is a float rounded by StoreSingle exactly where the
// formulas write r(...), and products are formed from operands widened
// to Extended first, so no float * float product is ever rounded in float.
// Unlike the textbook route, the sums are rounded to float after each
// addition; the results depend on that, bit for bit.
//
// This file holds the plain route, the reference: both sums position by
// position in Extended. ComputeWindowInvariants takes the fast sums of
// HuFastSums.cpp, which store the same floats, for every window they cover,
// and this route for the rest.
//
// Two pixel readers feed the plain sums: a window inside the bitmap is read
// straight from its rows, any other window through Pixel(), which answers
// 0xFFFFFFFF (foreground) outside. Nothing is allocated.
#include "recognition/HuMoments.h"

#include <cmath>
#include <cstdint>

#include "core/Colour.h"
#include "core/ExtendedMath.h"
#include "recognition/HuFastSums.h"
#include "recognition/HuMomentStages.h"

namespace {

// Reads a window that lies wholly inside the bitmap, one row pointer per row.
class InsideReader {
 public:
  explicit InsideReader(const TBitmap& image) : image_(image) {}
  class RowView {
   public:
    explicit RowView(const std::uint32_t* row) : row_(row) {}
    bool IsForeground(int x) const noexcept { return row_[x] != WhiteColour; }
   private:
    const std::uint32_t* row_;
  };
  RowView RowAt(int y) const noexcept { return RowView(image_.Row(y)); }

 private:
  const TBitmap& image_;
};

// Reads any window through the pixel query, outside positions included.
class QueryReader {
 public:
  explicit QueryReader(const TBitmap& image) : image_(image) {}
  class RowView {
   public:
    RowView(const TBitmap& image, int y) : image_(image), y_(y) {}
    bool IsForeground(int x) const noexcept { return image_.Pixel(x, y_) != WhiteColour; }
   private:
    const TBitmap& image_;
    int y_;
  };
  RowView RowAt(int y) const noexcept { return RowView(image_, y); }

 private:
  const TBitmap& image_;
};

template <class Reader>
RawMomentSums RawMoments(const Reader& reader, const ScanWindow& window) {
  RawMomentSums raw;
  for (int y = window.Top; y <= window.Bottom; ++y) {
    const auto row = reader.RowAt(y);
    for (int x = window.Left; x <= window.Right; ++x) {
      if (!row.IsForeground(x)) continue;
      ++raw.n;                                               // n  <- n + 1
      raw.Sx = StoreSingle(static_cast<Extended>(raw.Sx) + x);  // Sx <- r(Sx + x)
      raw.Sy = StoreSingle(static_cast<Extended>(raw.Sy) + y);  // Sy <- r(Sy + y)
    }
  }
  return raw;
}

template <class Reader>
SecondThirdOrder CentralMoments(const Reader& reader, const ScanWindow& window, const Centroid& c) {
  SecondThirdOrder mu;
  for (int y = window.Top; y <= window.Bottom; ++y) {
    // The powers of dy once per row, whether or not the row holds foreground.
    const Extended dy = StoreSingle(static_cast<Extended>(y) - c.y);  // dy  <- r(y - ybar)
    const Extended dy2 = StoreSingle(dy * dy);                         // dy2 <- r(dy dy)
    const Extended dy3 = StoreSingle(dy2 * dy);                        // dy3 <- r(dy2 dy)
    const auto row = reader.RowAt(y);
    for (int x = window.Left; x <= window.Right; ++x) {
      if (!row.IsForeground(x)) continue;
      const Extended dx = StoreSingle(static_cast<Extended>(x) - c.x);  // dx  <- r(x - xbar)
      const Extended dx2 = StoreSingle(dx * dx);                         // dx2 <- r(dx dx)
      mu.m02 = StoreSingle(mu.m02 + dy2);        // mu02 <- r(mu02 + dy2)
      mu.m11 = StoreSingle(mu.m11 + dx * dy);    // mu11 <- r(mu11 + dx dy)
      mu.m20 = StoreSingle(mu.m20 + dx2);        // mu20 <- r(mu20 + dx2)
      mu.m03 = StoreSingle(mu.m03 + dy3);        // mu03 <- r(mu03 + dy3)
      mu.m12 = StoreSingle(mu.m12 + dx * dy2);   // mu12 <- r(mu12 + dx dy2)
      mu.m21 = StoreSingle(mu.m21 + dx2 * dy);   // mu21 <- r(mu21 + dx2 dy)
      mu.m30 = StoreSingle(mu.m30 + dx2 * dx);   // mu30 <- r(mu30 + dx2 dx)
    }
  }
  return mu;
}

template <class Reader>
HuFeatures InvariantsOf(const Reader& reader, const ScanWindow& window) {
  const RawMomentSums raw = RawMoments(reader, window);
  const Centroid centroid = CentroidOf(raw);
  return HuInvariants(NormalizedMoments(CentralMoments(reader, window, centroid), raw.n));
}

bool LiesInside(const TBitmap& image, const ScanWindow& window) {
  return window.Left >= 0 && window.Top >= 0 && window.Right < image.Width() &&
         window.Bottom < image.Height();
}

}  // namespace

void ComputeWindowInvariantsExtended(const TBitmap& image, const ScanWindow& window, HuFeatures& features) {
  // Computed whole before the first slot is written, so a failure writes none.
  const HuFeatures phi = LiesInside(image, window) ? InvariantsOf(InsideReader(image), window)
                                                   : InvariantsOf(QueryReader(image), window);
  for (int slot = 1; slot <= 7; ++slot) features[slot] = phi[slot];
}

void ComputeWindowInvariants(const TBitmap& image, const ScanWindow& window, HuFeatures& features,
                             HuFastPathReport& report) {
  if (!FastSumsApply(window)) {
    ComputeWindowInvariantsExtended(image, window, features);
    return;
  }
  report.FastPathTaken = true;
  const RawMomentSums raw = FastRawMoments(image, window);
  const Centroid centroid = CentroidOf(raw);
  const SecondThirdOrder mu = FastCentralMoments(image, window, centroid, report.HalfwayRedos);
  const HuFeatures phi = HuInvariants(NormalizedMoments(mu, raw.n));
  for (int slot = 1; slot <= 7; ++slot) features[slot] = phi[slot];
}

void ComputeWindowInvariants(const TBitmap& image, const ScanWindow& window, HuFeatures& features) {
  HuFastPathReport report;
  ComputeWindowInvariants(image, window, features, report);
}
