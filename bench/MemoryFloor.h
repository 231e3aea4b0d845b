// The memory floor every benchmark is measured against: one plain pass that
// reads each pixel of a bitmap's buffer once. A stage's time per megapixel
// divided by this one's says how many such passes it costs.
#pragma once

#include <cstdint>

#include "platform/Bitmap.h"

inline std::uint32_t ReadEveryPixelOnce(const TBitmap& image) {
  std::uint32_t folded = 0;
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint32_t* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) folded ^= row[x];
  }
  return folded;
}
