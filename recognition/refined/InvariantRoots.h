// The seven invariants as signed roots: each taken to the root of its
// degree in the normalised moments, so that phi1 (near 0.2) and phi7 (near
// 1e-12) move on comparable scales while keeping their signs.
#pragma once

#include <array>

#include "core/Workspace.h"

// The root each invariant is taken to: phi1 is of degree 1, phi2..phi4 of
// degree 2, phi5 and phi7 of degree 4, phi6 of degree 3.
inline constexpr std::array<int, 7> InvariantDegrees{1, 2, 2, 2, 4, 3, 4};

// SignedRoot(phi, degree): sign(phi) * |phi|^(1/degree) in Extended, stored
// as float; 0 for 0 and for a NaN or infinity, so damaged input cannot
// poison a score. Example: SignedRoot(-0.0016f, 4) is -0.2.
float SignedRoot(float phi, int degree);

// InvariantRoots(features, out): slots 1..7 of features as signed roots
// into out[0..6].
void InvariantRoots(const HuFeatures& features, float* out);
