// What the template search maximises: the weighted share of training read
// right, less a penalty for a renderer kind below its floor; ties go to the
// larger margin.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "tools/templates/Search.h"

// Inline, as before the search was split: these run in the ascent's
// innermost loops.

// SquaredDistance(a, b): sum of the squared differences of the seven values.
inline double SquaredDistance(const Point7& a, const Point7& b) {
  double sum = 0;
  for (int j = 0; j < 7; ++j) {
    const double d = a[static_cast<std::size_t>(j)] - b[static_cast<std::size_t>(j)];
    sum += d * d;
  }
  return sum;
}

// RelativeMargin(dOwn, dOther): (dOther - dOwn) / (dOwn + dOther), 0 when both are 0.
inline double RelativeMargin(double dOwn, double dOther) {
  const double sum = dOwn + dOther;
  return sum > 0 ? (dOther - dOwn) / sum : 0.0;
}

struct SearchScore {
  double accuracy = 0;
  double margin = 0;
  std::array<double, RendererKindCount> kind{};  // weight read right, per kind
  double objective = 0;                          // set by Finish
};

// What the search maximises: the weighted accuracy, less a penalty for
// every kind whose own training accuracy falls below the floor, so that
// the weakest renderer is not traded away for points of the others.
struct SearchObjective {
  double floor = 0;    // 0: plain weighted accuracy
  double penalty = 0;
  std::array<double, RendererKindCount> kindMass{};  // weight of each kind

  void Finish(SearchScore& score) const {
    score.objective = score.accuracy;
    if (floor <= 0 || penalty <= 0) return;
    for (std::size_t k = 0; k < score.kind.size(); ++k) {
      if (kindMass[k] <= 0) continue;
      const double share = score.kind[k] / kindMass[k];
      if (share < floor) score.objective -= penalty * (floor - share) * kindMass[k];
    }
  }

  // A finished score as the figures a caller sees: each kind's share right.
  TrainingScore Figures(const SearchScore& score) const {
    TrainingScore figures;
    figures.Objective = score.objective;
    figures.Accuracy = score.accuracy;
    figures.MeanMargin = score.margin;
    for (std::size_t k = 0; k < figures.KindAccuracy.size(); ++k) {
      figures.KindAccuracy[k] = kindMass[k] > 0 ? score.kind[k] / kindMass[k] : 0.0;
    }
    return figures;
  }
};

// MakeObjective(training, options): the kind floor and penalty of options,
// with each kind's weight in training.
SearchObjective MakeObjective(const std::vector<TrainingPoint>& training, const SearchOptions& options);

// a better than b: a higher objective, then more margin. Accuracies are
// sums of weights no smaller than 1e-6 added in different orders, so a
// difference below 1e-9 is rounding, not a point read differently.
inline bool Better(const SearchScore& a, const SearchScore& b) {
  if (std::abs(a.objective - b.objective) > 1e-9) return a.objective > b.objective;
  return a.margin > b.margin;
}
