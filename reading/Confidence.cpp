/*
 * Turns a distance into a percentage by reciprocal falloff.
 */
#include "reading/Confidence.h"

#include <cmath>

double ConfidenceFromDistance(float distance) {
  const double d = static_cast<double>(distance);
  // NaN fails every comparison, so the negated test catches it too.
  if (!(d >= 0.0) || std::isinf(d)) return 0.0;
  return 100.0 * DistanceAtHalfConfidence / (DistanceAtHalfConfidence + d);
}
