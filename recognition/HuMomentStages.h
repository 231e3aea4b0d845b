// The stages of Hu's invariants that the plain and the fast sums share: the
// records passed between stages, the centroid, the normalisation and the
// seven formulas. Internal to recognition/; see HuMoments.cpp for the
// arithmetic rules every stage follows.
#pragma once

#include <cstdint>

#include "core/Workspace.h"

struct RawMomentSums {
  std::int32_t n = 0;  // m00: foreground count
  float Sx = 0.0f;     // m10: sum of x, rounded at each addition
  float Sy = 0.0f;     // m01: sum of y, rounded at each addition
};

struct Centroid {
  float x;
  float y;
};

// mu_pq, and after normalisation eta_pq, in one set of seven floats.
struct SecondThirdOrder {
  float m20 = 0.0f;
  float m11 = 0.0f;
  float m02 = 0.0f;
  float m30 = 0.0f;
  float m21 = 0.0f;
  float m12 = 0.0f;
  float m03 = 0.0f;
};

// CentroidOf(raw)
// xbar = r(Sx / n), ybar = r(Sy / n); n = 0 fails with "Invalid floating
// point operation".
Centroid CentroidOf(const RawMomentSums& raw);

// NormalizedMoments(mu, count)
// eta_pq = r(mu_pq / n^(1 + (p+q)/2)) for count = n >= 1.
SecondThirdOrder NormalizedMoments(const SecondThirdOrder& mu, std::int32_t count);

// HuInvariants(eta)
// phi1..phi7 in slots 1..7, each rounded once; slot 0 is 0.
HuFeatures HuInvariants(const SecondThirdOrder& eta);
