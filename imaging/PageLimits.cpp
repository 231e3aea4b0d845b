/*
 * Checks a declared page size against the limits, multiplying in 64 bits so the pixel count cannot
 * overflow.
 */
#include "imaging/PageLimits.h"

#include <cstdint>

#include "platform/BmpDecoder.h"

bool PageWithinLimit(int width, int height, bool fit) {
  if (!fit) return width <= MaxPageSide && height <= MaxPageSide;
  return width <= MaxDecodedSide && height <= MaxDecodedSide &&
         static_cast<std::int64_t>(width) * height <= MaxDecodedPixels;
}
