// The fast route to the raw and central sums of Hu's invariants: the same
// floats as the plain Extended sums of HuMoments.cpp, bit for bit, for every
// window in FastSumsApply's range. Internal to recognition/.
#pragma once

#include <bit>
#include <cstdint>

#include "core/ExtendedMath.h"
#include "platform/Bitmap.h"
#include "recognition/HuMomentStages.h"
#include "recognition/HuMoments.h"

// The widest window whose per-column terms fit the table on the stack; it
// covers any window of an image of the largest accepted size.
inline constexpr int FastSumsMaxWidth = 2048;
inline constexpr int FastSumsMaxHeight = 2048;
// Coordinates of a window the fast sums take: |coordinate| <= 2^20.
inline constexpr int FastSumsMaxCoordinate = 1 << 20;

// FastSumsApply(window)
// True when the window is non-empty, at most FastSumsMaxWidth x
// FastSumsMaxHeight, and every bound lies within +-FastSumsMaxCoordinate:
// the range in which the exactness argument of HuFastSums.cpp holds.
bool FastSumsApply(const ScanWindow& window);

// FastRawMoments(image, window)
// n, Sx = r(Sx + x), Sy = r(Sy + y) over the foreground in scan order.
RawMomentSums FastRawMoments(const TBitmap& image, const ScanWindow& window);

// FastCentralMoments(image, window, centroid, halfwayRedos)
// The seven mu_pq sums; adds to halfwayRedos each step that met a float
// halfway point and was redone in Extended.
SecondThirdOrder FastCentralMoments(const TBitmap& image, const ScanWindow& window, const Centroid& centroid,
                                    std::int64_t& halfwayRedos);

// RoundToFloat(v)
// The float nearest to v, ties to even, as a double: r(v) when v holds the
// exact value.
inline double RoundToFloat(double v) { return static_cast<float>(v); }

// IsFloatHalfway(d)
// True when d lies exactly halfway between two adjacent floats: its 29 bits
// below float precision read 1000...0. Valid for 2^-126 <= |d| < 2^128 and 0.
inline bool IsFloatHalfway(double d) {
  return (std::bit_cast<std::uint64_t>(d) & 0x1FFFFFFFu) == 0x10000000u;
}

// CentralStep(acc, term, halfwayRedos)
// r(acc + term) as the plain route stores it, for a float acc and a term
// that is a float or an exact product of two: the double sum rounded to
// float, unless it is a halfway point, when the step is redone in Extended
// and counted. Example: CentralStep(2^24 + 2, (1 + 2^-18)(1 - 2^-18), k) is
// 2^24 + 2, where rounding the double sum would give 2^24 + 4.
inline double CentralStep(double acc, double term, std::int64_t& halfwayRedos) {
  const double sum = acc + term;
  if (IsFloatHalfway(sum)) [[unlikely]] {
    ++halfwayRedos;
    return StoreSingle(static_cast<Extended>(acc) + static_cast<Extended>(term));
  }
  return RoundToFloat(sum);
}
