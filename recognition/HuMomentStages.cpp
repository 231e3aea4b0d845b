// The per-window stages of Hu's invariants (M.-K. Hu, "Visual pattern
// recognition by moment invariants", IRE Trans. Inf. Theory, 1962) after
// the sums: CentroidOf -> (central sums) -> NormalizedMoments ->
// HuInvariants. Every intermediate is Extended and every kept value a float
// rounded by StoreSingle exactly where the formulas write r(...).
#include "recognition/HuMomentStages.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/ExtendedMath.h"

// n = 0 makes both divisions 0/0: "Invalid floating point operation".
Centroid CentroidOf(const RawMomentSums& raw) {
  const Extended n = raw.n;
  return Centroid{StoreSingle(DivideExtended(raw.Sx, n)),   // xbar <- r(Sx / n)
                  StoreSingle(DivideExtended(raw.Sy, n))};  // ybar <- r(Sy / n)
}

namespace {

// n^2.5 by powl, kept in Extended. powl costs as much as the sums of a
// small glyph, and a page repeats its glyph sizes, so each thread keeps the
// last results in a small direct-mapped table: the same call's value, not
// an approximation of it.
Extended PowerTwoAndAHalf(std::int32_t n) {
  constexpr std::size_t Slots = 256;
  struct Remembered {
    std::int32_t n[Slots];  // 0: empty; n is at least 1 here
    Extended value[Slots];
  };
  thread_local Remembered remembered{};
  const std::size_t slot = static_cast<std::uint32_t>(n) % Slots;
  if (remembered.n[slot] != n) {
    remembered.value[slot] = std::pow(static_cast<Extended>(n), 2.5L);
    remembered.n[slot] = n;
  }
  return remembered.value[slot];
}

}  // namespace

// eta_pq = mu_pq / n^(1 + (p+q)/2), with mu00 = n.
SecondThirdOrder NormalizedMoments(const SecondThirdOrder& mu, std::int32_t count) {
  const Extended n = count;
  const Extended nn = n * n;                 // n^2, exact in Extended
  const Extended P = PowerTwoAndAHalf(count);  // n^2.5 by powl, kept in Extended
  SecondThirdOrder eta;
  eta.m20 = StoreSingle(DivideExtended(mu.m20, nn));  // eta20 <- r(mu20 / n^2)
  eta.m11 = StoreSingle(DivideExtended(mu.m11, nn));  // eta11 <- r(mu11 / n^2)
  eta.m02 = StoreSingle(DivideExtended(mu.m02, nn));  // eta02 <- r(mu02 / n^2)
  eta.m30 = StoreSingle(DivideExtended(mu.m30, P));   // eta30 <- r(mu30 / n^2.5)
  eta.m21 = StoreSingle(DivideExtended(mu.m21, P));   // eta21 <- r(mu21 / n^2.5)
  eta.m12 = StoreSingle(DivideExtended(mu.m12, P));   // eta12 <- r(mu12 / n^2.5)
  eta.m03 = StoreSingle(DivideExtended(mu.m03, P));   // eta03 <- r(mu03 / n^2.5)
  return eta;
}

// phi1..phi7 in slots 1..7, each rounded once; the association is exactly
// the one written, since it decides the last bits.
HuFeatures HuInvariants(const SecondThirdOrder& eta) {
  const Extended e20 = eta.m20, e11 = eta.m11, e02 = eta.m02;
  const Extended e30 = eta.m30, e21 = eta.m21, e12 = eta.m12, e03 = eta.m03;
  const Extended A = e30 - 3.0L * e12;  // A = eta30 - 3 eta12
  const Extended B = e03 - 3.0L * e21;  // B = eta03 - 3 eta21
  const Extended C = 3.0L * e21 - e03;  // C = 3 eta21 - eta03
  const Extended S = e30 + e12;         // S = eta30 + eta12
  const Extended T = e21 + e03;         // T = eta21 + eta03
  const Extended D = e20 - e02;         // eta20 - eta02
  HuFeatures phi{};
  phi[1] = StoreSingle(e20 + e02);                                          // eta20 + eta02
  phi[2] = StoreSingle(D * D + (4.0L * e11) * e11);                         // (eta20-eta02)^2 + 4 eta11^2
  phi[3] = StoreSingle(A * A + B * B);                                      // A^2 + B^2
  phi[4] = StoreSingle(S * S + T * T);                                      // S^2 + T^2
  phi[5] = StoreSingle((A * S) * (S * S - (3.0L * T) * T) + (B * T) * (T * T - (3.0L * S) * S));
  phi[6] = StoreSingle(D * (S * S - T * T) + ((4.0L * e11) * S) * T);       // D(S^2-T^2) + 4 eta11 S T
  phi[7] = StoreSingle((C * S) * (S * S - (3.0L * T) * T) + (A * T) * (T * T - (3.0L * S) * S));
  return phi;
}

