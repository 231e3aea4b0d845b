/*
 * Both sides become Extended before the division, so no fraction is truncated.
 */
#include "recognition/refined/BoxProportion.h"

#include <cmath>

#include "core/ExtendedMath.h"

float LogProportion(int width, int height) {
  return static_cast<float>(logl(static_cast<Extended>(width) / static_cast<Extended>(height)));
}
