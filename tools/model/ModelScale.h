// The per-dimension scale: the spread (standard deviation) of each
// transformed invariant over the stored points, so no invariant outweighs
// another only because its values range wider.
#pragma once

#include <array>
#include <vector>

#include "recognition/refined/RefinedModel.h"

// SpreadScale(points): each dimension's standard deviation of
// TransformInvariant(phi); 1 where the points do not vary (or there are
// fewer than two).
std::array<float, 7> SpreadScale(const std::vector<StoredPoint>& points);
