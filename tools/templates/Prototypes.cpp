// Prototypes by GLVQ (Sato & Yamada, "Generalized learning vector
// quantization", NIPS 1995) parametrised by normalised central moments.
#include "tools/templates/Prototypes.h"

#include <cmath>
#include <limits>

#include "tools/templates/GlyphFeatures.h"
#include "tools/templates/SearchObjective.h"

namespace {

// d phi / d eta at eta, by central differences: the Hu formulas are
// polynomials, so a small relative step is accurate enough to steer by.
std::array<Point7, 7> Jacobian(const Point7& eta, const Point7& step) {
  std::array<Point7, 7> columns{};  // columns[j][k] = d phi_k / d eta_j
  for (std::size_t j = 0; j < 7; ++j) {
    Point7 up = eta, down = eta;
    up[j] += step[j];
    down[j] -= step[j];
    const Point7 a = HuFromEta(up), b = HuFromEta(down);
    for (std::size_t k = 0; k < 7; ++k) columns[j][k] = (a[k] - b[k]) / (2 * step[j]);
  }
  return columns;
}

}  // namespace

// The strict comparison keeps the first of equals, and a letter with an empty pool keeps index 0.
std::array<std::size_t, 26> NearestCandidates(const std::array<Point7, 26>& prototypes,
                                              const std::array<std::vector<Candidate>, 26>& pools) {
  std::array<std::size_t, 26> start{};
  for (std::size_t letter = 0; letter < 26; ++letter) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < pools[letter].size(); ++c) {
      const double d = SquaredDistance(pools[letter][c].Phi, prototypes[letter]);
      if (d < best) {
        best = d;
        start[letter] = c;
      }
    }
  }
  return start;
}

// The cost is measured between invariants, but the moments are what moves: each epoch maps them
// through HuFromEta, sums the gradient over all training points, and carries it back through the
// Jacobian. Every letter needs training weight above zero, since its mean is divided by that mass.
std::array<Point7, 26> FitPrototypes(const std::vector<TrainingPoint>& training, double steepness, int epochs) {
  // Start: each letter's weighted mean of normalised central moments.
  std::array<Point7, 26> eta{};
  std::array<double, 26> mass{};
  Point7 mean{}, spread{};
  double total = 0;
  for (const TrainingPoint& point : training) {
    const auto l = static_cast<std::size_t>(point.Letter);
    mass[l] += point.Weight;
    total += point.Weight;
    for (std::size_t j = 0; j < 7; ++j) {
      eta[l][j] += point.Weight * point.Eta[j];
      mean[j] += point.Weight * point.Eta[j];
    }
  }
  for (std::size_t l = 0; l < 26; ++l) {
    for (std::size_t j = 0; j < 7; ++j) eta[l][j] /= mass[l];
  }
  for (std::size_t j = 0; j < 7; ++j) mean[j] /= total;
  for (const TrainingPoint& point : training) {
    for (std::size_t j = 0; j < 7; ++j) spread[j] += point.Weight * (point.Eta[j] - mean[j]) * (point.Eta[j] - mean[j]);
  }
  for (std::size_t j = 0; j < 7; ++j) spread[j] = std::sqrt(spread[j] / total);

  // Adam on each moment, with steps scaled by that moment's spread.
  std::array<Point7, 26> m{}, v{};
  Point7 step{};
  // Step for the Jacobian's differences only, not for the descent; it follows each moment's spread
  // because the moments can differ widely in magnitude.
  for (std::size_t j = 0; j < 7; ++j) step[j] = 1e-4 * spread[j];
  constexpr double Beta1 = 0.9, Beta2 = 0.999, Tiny = 1e-300;
  // With steepness 0 or no epochs the loop is skipped and the means stand.
  for (int epoch = 0; steepness > 0 && epoch < epochs; ++epoch) {
    std::array<Point7, 26> phi{};
    for (std::size_t l = 0; l < 26; ++l) phi[l] = HuFromEta(eta[l]);
    std::array<Point7, 26> gradPhi{};  // d cost / d phi of each prototype
    for (const TrainingPoint& point : training) {
      const auto own = static_cast<std::size_t>(point.Letter);
      const double dOwn = SquaredDistance(point.Phi, phi[own]);
      double dOther = std::numeric_limits<double>::infinity();
      std::size_t other = 0;
      for (std::size_t t = 0; t < 26; ++t) {
        if (t == own) continue;
        const double d = SquaredDistance(point.Phi, phi[t]);
        if (d < dOther) {
          dOther = d;
          other = t;
        }
      }
      const double sum = dOwn + dOther;
      // Both distances are zero, so the quotient below would be 0/0.
      if (sum <= 0) continue;
      // Runs from -1 to 1 and is negative when the point is read right: distances 1 and 3 give
      // -0.5.
      const double mu = (dOwn - dOther) / sum;
      const double f = 1.0 / (1.0 + std::exp(-steepness * mu));
      // f * (1 - f) peaks at 0.25 where mu is 0, so points near the border between two letters
      // steer the most.
      const double slope = point.Weight * steepness * f * (1 - f);
      const double gOwn = slope * 2 * dOther / (sum * sum);    // d cost / d dOwn
      const double gOther = -slope * 2 * dOwn / (sum * sum);   // d cost / d dOther
      for (std::size_t k = 0; k < 7; ++k) {
        // gOwn is positive or zero and gOther negative or zero, so the descent draws the own
        // prototype towards the point and pushes the nearest wrong one away.
        gradPhi[own][k] += gOwn * -2 * (point.Phi[k] - phi[own][k]);
        gradPhi[other][k] += gOther * -2 * (point.Phi[k] - phi[other][k]);
      }
    }
    // Falls linearly from 0.02 towards a tenth of it; epoch 50 of 100 gives 0.011. Multiplying by
    // 0.9 first keeps the division in floating point.
    const double rate = 0.02 * (1.0 - 0.9 * epoch / epochs);
    // The averages m and v start at zero and come out too small early on; at epoch 0 correction1
    // is 0.1, which cancels the factor 1 - Beta1.
    const double correction1 = 1 - std::pow(Beta1, epoch + 1), correction2 = 1 - std::pow(Beta2, epoch + 1);
    for (std::size_t l = 0; l < 26; ++l) {
      const std::array<Point7, 7> jac = Jacobian(eta[l], step);
      for (std::size_t j = 0; j < 7; ++j) {
        double g = 0;
        for (std::size_t k = 0; k < 7; ++k) g += jac[j][k] * gradPhi[l][k];
        m[l][j] = Beta1 * m[l][j] + (1 - Beta1) * g;
        v[l][j] = Beta2 * v[l][j] + (1 - Beta2) * g * g;
        // Tiny turns the 0/0 of a moment that has had no gradient yet into a zero step.
        eta[l][j] -= rate * spread[j] * (m[l][j] / correction1) / (std::sqrt(v[l][j] / correction2) + Tiny);
      }
    }
  }
  std::array<Point7, 26> prototypes{};
  for (std::size_t l = 0; l < 26; ++l) prototypes[l] = HuFromEta(eta[l]);
  return prototypes;
}
