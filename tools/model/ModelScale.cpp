/*
 * Computes one standard deviation per invariant, after TransformInvariant, in extended precision.
 */
#include "tools/model/ModelScale.h"

#include <cmath>

#include "core/ExtendedMath.h"
#include "recognition/refined/InvariantScale.h"

std::array<float, 7> SpreadScale(const std::vector<StoredPoint>& points) {
  std::array<float, 7> scale{1, 1, 1, 1, 1, 1, 1};
  if (points.size() < 2) return scale;
  const Extended n = static_cast<Extended>(points.size());
  for (std::size_t d = 0; d < 7; ++d) {
    Extended sum = 0, squares = 0;
    for (const StoredPoint& point : points) {
      const Extended t = TransformInvariant(point.Phi[d]);
      sum += t;
      squares += t * t;
    }
    const Extended mean = sum / n;
    // Mean of squares less square of the mean: values 1 and 3 give 5 - 4 = 1. Rounding can push it
    // just below zero, hence the clamp before the root.
    const Extended variance = squares / n - mean * mean;
    const float spread = static_cast<float>(sqrtl(variance > 0 ? variance : 0));
    if (spread > 0 && std::isfinite(spread)) scale[d] = spread;
  }
  return scale;
}
