/*
 * Pairs slots 1 to 7 of the invariants with their degrees and takes each root in Extended.
 */
#include "recognition/refined/InvariantRoots.h"

#include <cmath>

#include "core/ExtendedMath.h"

float SignedRoot(float phi, int degree) {
  if (phi == 0.0f || !std::isfinite(phi)) return 0.0f;
  // The sign goes back on afterwards, since sqrtl of a negative is NaN.
  const Extended magnitude = std::fabs(static_cast<Extended>(phi));
  Extended root = magnitude;
  // Degree 1 keeps the magnitude.
  if (degree == 2) root = sqrtl(magnitude);
  else if (degree == 3) root = cbrtl(magnitude);
  else if (degree == 4) root = sqrtl(sqrtl(magnitude));
  return static_cast<float>(phi > 0.0f ? root : -root);
}

void InvariantRoots(const HuFeatures& features, float* out) {
  for (std::size_t i = 0; i < InvariantDegrees.size(); ++i) out[i] = SignedRoot(features[i + 1], InvariantDegrees[i]);
}
