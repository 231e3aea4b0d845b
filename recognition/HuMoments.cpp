// ComputeWindowInvariants: Hu's seven moment invariants (M.-K. Hu, "Visual
// pattern recognition by moment invariants", IRE Trans. Inf. Theory, 1962)
// of one scan window, staged RawMoments -> CentralMoments ->
// NormalizedMoments -> HuInvariants.
//
// The arithmetic is part of the behaviour, not an implementation detail:
// every intermediate is Extended (80-bit), every value the method keeps
// between steps is a float rounded by StoreSingle exactly where the
// formulas below write r(...), and products are formed from operands widened
// to Extended first, so no float * float product is ever rounded in float.
// Unlike the textbook route, the sums are rounded to float after each
// addition; the results depend on that, bit for bit.
//
// Two pixel readers feed the same stages: a window inside the bitmap is read
// straight from its rows, any other window through Pixel(), which answers
// 0xFFFFFFFF (foreground) outside. Nothing is allocated.
#include "recognition/HuMoments.h"

#include <cmath>
#include <cstdint>

#include "core/Colour.h"
#include "core/ExtendedMath.h"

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

struct RawMomentSums {
  std::int32_t n = 0;  // m00: foreground count
  float Sx = 0.0f;     // m10: sum of x, rounded at each addition
  float Sy = 0.0f;     // m01: sum of y, rounded at each addition
};

struct Centroid {
  float x;
  float y;
};

// mu_pq, and after normalisation eta_pq, in one set of seven floats.
struct SecondThirdOrder {
  float m20 = 0.0f;
  float m11 = 0.0f;
  float m02 = 0.0f;
  float m30 = 0.0f;
  float m21 = 0.0f;
  float m12 = 0.0f;
  float m03 = 0.0f;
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

// n = 0 makes both divisions 0/0: "Invalid floating point operation".
Centroid CentroidOf(const RawMomentSums& raw) {
  const Extended n = raw.n;
  return Centroid{StoreSingle(DivideExtended(raw.Sx, n)),   // xbar <- r(Sx / n)
                  StoreSingle(DivideExtended(raw.Sy, n))};  // ybar <- r(Sy / n)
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

// eta_pq = mu_pq / n^(1 + (p+q)/2), with mu00 = n.
SecondThirdOrder NormalizedMoments(const SecondThirdOrder& mu, std::int32_t count) {
  const Extended n = count;
  const Extended nn = n * n;                 // n^2, exact in Extended
  const Extended P = std::pow(n, 2.5L);      // n^2.5 by powl, kept in Extended
  SecondThirdOrder eta;
  eta.m20 = StoreSingle(DivideExtended(mu.m20, nn));  // eta20 <- r(mu20 / n^2)
  eta.m11 = StoreSingle(DivideExtended(mu.m11, nn));  // eta11 <- r(mu11 / n^2)
  eta.m02 = StoreSingle(DivideExtended(mu.m02, nn));  // eta02 <- r(mu02 / n^2)
  eta.m30 = StoreSingle(DivideExtended(mu.m30, P));   // eta30 <- r(mu30 / n^2.5)
  eta.m21 = StoreSingle(DivideExtended(mu.m21, P));   // eta21 <- r(mu21 / n^2.5)
  eta.m12 = StoreSingle(DivideExtended(mu.m12, P));   // eta12 <- r(mu12 / n^2.5)
  eta.m03 = StoreSingle(DivideExtended(mu.m03, P));   // eta03 <- r(mu03 / n^2.5)
  return eta;
}

// phi1..phi7 in slots 1..7, each rounded once; the association is exactly
// the one written, since it decides the last bits.
HuFeatures HuInvariants(const SecondThirdOrder& eta) {
  const Extended e20 = eta.m20, e11 = eta.m11, e02 = eta.m02;
  const Extended e30 = eta.m30, e21 = eta.m21, e12 = eta.m12, e03 = eta.m03;
  const Extended A = e30 - 3.0L * e12;  // A = eta30 - 3 eta12
  const Extended B = e03 - 3.0L * e21;  // B = eta03 - 3 eta21
  const Extended C = 3.0L * e21 - e03;  // C = 3 eta21 - eta03
  const Extended S = e30 + e12;         // S = eta30 + eta12
  const Extended T = e21 + e03;         // T = eta21 + eta03
  const Extended D = e20 - e02;         // eta20 - eta02
  HuFeatures phi{};
  phi[1] = StoreSingle(e20 + e02);                                          // eta20 + eta02
  phi[2] = StoreSingle(D * D + (4.0L * e11) * e11);                         // (eta20-eta02)^2 + 4 eta11^2
  phi[3] = StoreSingle(A * A + B * B);                                      // A^2 + B^2
  phi[4] = StoreSingle(S * S + T * T);                                      // S^2 + T^2
  phi[5] = StoreSingle((A * S) * (S * S - (3.0L * T) * T) + (B * T) * (T * T - (3.0L * S) * S));
  phi[6] = StoreSingle(D * (S * S - T * T) + ((4.0L * e11) * S) * T);       // D(S^2-T^2) + 4 eta11 S T
  phi[7] = StoreSingle((C * S) * (S * S - (3.0L * T) * T) + (A * T) * (T * T - (3.0L * S) * S));
  return phi;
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

void ComputeWindowInvariants(const TBitmap& image, const ScanWindow& window, HuFeatures& features) {
  // Computed whole before the first slot is written, so a failure writes none.
  const HuFeatures phi = LiesInside(image, window) ? InvariantsOf(InsideReader(image), window)
                                                   : InvariantsOf(QueryReader(image), window);
  for (int slot = 1; slot <= 7; ++slot) features[slot] = phi[slot];
}
