/*
 * Turns counts of grey levels into the numbers that decide where ink ends and paper begins.
 * OtsuThreshold splits a histogram in two, and both midway functions start from that split, so
 * they need the same histogram it was made from. BackgroundSpread stands apart: it reads the
 * pixels themselves and builds a histogram for each tile.
 */
#include "imaging/GreyLevels.h"

#include <algorithm>

// Whole-page sums are taken first, so the second loop can weigh each split from running ink sums
// alone, the background being the remainder.
OtsuSplit OtsuThreshold(const GreyHistogram& histogram) {
  long double total = 0.0L, levelSum = 0.0L, squareSum = 0.0L;
  for (int level = 0; level < 256; ++level) {
    const auto count = static_cast<long double>(histogram[static_cast<std::size_t>(level)]);
    total += count;
    levelSum += count * level;
    squareSum += count * level * level;
  }
  OtsuSplit best;
  if (total == 0.0L) return best;
  const long double mean = levelSum / total;
  const long double variance = squareSum / total - mean * mean;
  if (variance <= 0.0L) return best;
  long double inkCount = 0.0L, inkSum = 0.0L, bestBetween = -1.0L;
  int first = -1, last = -1;
  for (int level = 0; level < 255; ++level) {
    inkCount += static_cast<long double>(histogram[static_cast<std::size_t>(level)]);
    inkSum += static_cast<long double>(histogram[static_cast<std::size_t>(level)]) * level;
    // A class without pixels has no mean, and the division below would be by zero.
    if (inkCount == 0.0L || inkCount == total) continue;
    const long double inkMean = inkSum / inkCount;
    const long double backgroundMean = (levelSum - inkSum) / (total - inkCount);
    const long double inkShare = inkCount / total;
    // sigma_B^2 = w0 w1 (mu0 - mu1)^2
    const long double between = inkShare * (1.0L - inkShare) * (inkMean - backgroundMean) * (inkMean - backgroundMean);
    if (between > bestBetween) {
      bestBetween = between;
      first = last = level;
    } else if (between == bestBetween) {
      // Empty levels leave the running sums unchanged, so the equality is exact. With pixels at 20
      // and 220 only, first is 20 and last 219, giving 239 / 2 + 1 = 120.
      last = level;  // no pixel between: the same split, further on
    }
  }
  // The middle of an empty gap between ink and background, not its edge.
  best.Threshold = (first + last) / 2 + 1;
  best.Separation = static_cast<double>(std::max(0.0L, bestBetween) / variance);
  return best;
}

int MidwayThreshold(const GreyHistogram& histogram, const OtsuSplit& split) {
  // Threshold 0 means no ink, so there is no ink peak to look for.
  if (split.Threshold <= 0 || split.Threshold > 255) return split.Threshold;
  auto peak = [&](int from, int to) {  // the most common level in [from, to)
    int best = from;
    for (int level = from; level < to; ++level) {
      if (histogram[static_cast<std::size_t>(level)] > histogram[static_cast<std::size_t>(best)]) best = level;
    }
    return best;
  };
  const int ink = peak(0, split.Threshold);
  const int background = peak(split.Threshold, 256);
  return (ink + background + 1) / 2;
}

int InkRankMidwayThreshold(const GreyHistogram& histogram, const OtsuSplit& split, int percent) {
  if (split.Threshold <= 0 || split.Threshold > 255) return split.Threshold;
  std::uint64_t ink = 0;
  for (int level = 0; level < split.Threshold; ++level) ink += histogram[static_cast<std::size_t>(level)];
  std::uint64_t below = 0;
  int solid = 0;
  // Climbs until the levels up to solid hold percent of the ink. With 30 pixels at 10 and 70 at
  // 60, percent 30 stops at 10 and percent 50 at 60.
  while (solid < split.Threshold - 1 && (below + histogram[static_cast<std::size_t>(solid)]) * 100 < ink * static_cast<std::uint64_t>(std::clamp(percent, 0, 100))) {
    below += histogram[static_cast<std::size_t>(solid)];
    ++solid;
  }
  int background = split.Threshold;
  for (int level = split.Threshold; level < 256; ++level) {
    if (histogram[static_cast<std::size_t>(level)] > histogram[static_cast<std::size_t>(background)]) background = level;
  }
  return (solid + background + 1) / 2;
}

int BackgroundSpread(const std::uint8_t* levels, int width, int height, int stride) {
  constexpr int Tiles = 6;
  int brightest = 0, darkest = 255;
  for (int ty = 0; ty < Tiles; ++ty) {
    for (int tx = 0; tx < Tiles; ++tx) {
      // Multiplying before dividing leaves no gaps: width 10 is cut at 0, 1, 3, 5, 6, 8, 10.
      const int x0 = width * tx / Tiles, x1 = width * (tx + 1) / Tiles;
      const int y0 = height * ty / Tiles, y1 = height * (ty + 1) / Tiles;
      GreyHistogram histogram{};
      std::uint64_t count = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++histogram[levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)]];
        count += static_cast<std::uint64_t>(x1 - x0);
      }
      // A side under 6 pixels gives empty tiles, which must not count as dark.
      if (count == 0) continue;
      // The level under which 90 % of the tile lies.
      std::uint64_t below = 0;
      int level = 0;
      while (level < 255 && (below + histogram[static_cast<std::size_t>(level)]) * 10 < count * 9) {
        below += histogram[static_cast<std::size_t>(level)];
        ++level;
      }
      brightest = std::max(brightest, level);
      darkest = std::min(darkest, level);
    }
  }
  // With no tile measured, brightest is still 0 and darkest 255.
  return brightest >= darkest ? brightest - darkest : 0;
}
