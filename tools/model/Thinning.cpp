/*
 * Keeps the first point per letter and grid cell, so input order decides which survive.
 */
#include "tools/model/Thinning.h"

#include <cmath>
#include <set>

#include "core/Workspace.h"
#include "recognition/refined/InvariantScale.h"

std::vector<StoredPoint> ThinOnGrid(const std::vector<StoredPoint>& points, const std::array<float, 7>& scale,
                                    float cell) {
  // Written this way round so that NaN also keeps everything.
  if (!(cell > 0)) return points;
  std::set<std::array<long long, 8>> occupied;
  std::vector<StoredPoint> kept;
  for (const StoredPoint& point : points) {
    HuFeatures features{};
    std::copy(point.Phi.begin(), point.Phi.end(), features.begin() + 1);
    const ScaledPoint at = ScalePoint(features, scale);
    std::array<long long, 8> key{};
    // Floor keeps cells equally wide around zero: -0.2 with cell 0.5 falls in -1, not 0.
    for (std::size_t d = 0; d < 7; ++d) key[d] = std::llround(std::floor(static_cast<double>(at[d]) / cell));
    key[7] = point.Letter;
    if (occupied.insert(key).second) kept.push_back(point);
  }
  return kept;
}
