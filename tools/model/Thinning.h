// Thinning the stored points: drawings that land next to an earlier
// drawing of the same letter add size and search time but no reading.
#pragma once

#include <array>
#include <vector>

#include "recognition/refined/RefinedModel.h"

// ThinOnGrid(points, scale, cell): the points in order, keeping only the
// first of each letter in every grid cell of side cell (in scaled
// coordinates). cell <= 0 keeps everything.
std::vector<StoredPoint> ThinOnGrid(const std::vector<StoredPoint>& points, const std::array<float, 7>& scale,
                                    float cell);
