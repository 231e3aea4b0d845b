// The refined reading's coordinates: each invariant on a log scale, so that
// phi1 (near 1) and phi7 (near 1e-12) weigh alike, then divided by the
// spread the model measured over its training drawings.
#pragma once

#include <array>

#include "core/Workspace.h"

using ScaledPoint = std::array<float, 7>;

// What a zero invariant maps to: halfway between tiny positive values
// (large positive results) and tiny negative ones (large negative).
inline constexpr float ZeroInvariantValue = 0.0f;

// TransformInvariant(phi): -sign(phi) * log10|phi|, ZeroInvariantValue for 0.
// Example: 0.01 -> 2, -0.001 -> -3. A NaN or infinity gives 0 as well, so
// damaged input cannot poison a search.
float TransformInvariant(float phi);

// ScalePoint(features, scale): slots 1..7 transformed, each divided by its
// scale (scales are positive; the model file refuses others).
ScaledPoint ScalePoint(const HuFeatures& features, const std::array<float, 7>& scale);
