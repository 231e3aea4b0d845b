/*
 * Maps each invariant to a signed logarithm, then divides it by its own scale.
 */
#include "recognition/refined/InvariantScale.h"

#include <cmath>

#include "core/ExtendedMath.h"

float TransformInvariant(float phi) {
  if (phi == 0.0f || !std::isfinite(phi)) return ZeroInvariantValue;
  const Extended magnitude = std::fabs(static_cast<Extended>(phi));
  const Extended logarithm = log10l(magnitude);
  // Magnitudes above 1 flip the sign: 100 gives -2, as -0.01 does.
  return static_cast<float>(phi > 0.0f ? -logarithm : logarithm);
}

ScaledPoint ScalePoint(const HuFeatures& features, const std::array<float, 7>& scale) {
  ScaledPoint point{};
  for (std::size_t d = 0; d < 7; ++d) {
    // Slot 0 is skipped.
    const Extended t = TransformInvariant(features[d + 1]);
    point[d] = static_cast<float>(t / static_cast<Extended>(scale[d]));
  }
  return point;
}
