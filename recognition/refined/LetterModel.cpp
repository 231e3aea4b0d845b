/*
 * Gathers training drawings into whole-number sums per class, so totals don't depend on the order
 * of adding or merging. EmptyModel sizes the vectors first; adding and merging check against those
 * sizes and never resize.
 */
#include "recognition/refined/LetterModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

LetterModel EmptyModel(int side) {
  LetterModel model;
  model.GridSide = side;
  const int n = model.Features();
  for (LetterSums& sums : model.Sums) {
    sums.Sum.assign(static_cast<std::size_t>(n), 0);
    sums.Scatter.assign(static_cast<std::size_t>(TriangleSize(n)), 0);
  }
  return model;
}

std::int64_t QuantizeFeature(float value) {
  if (!(value == value)) return 0;  // NaN: the centre, as a zero invariant
  const float clamped = std::clamp(value, -FeatureLimit, FeatureLimit);
  // Scaling by 2^16 turns 0.5 into 32768 and the limit 8 into 524288.
  return std::llround(std::ldexp(static_cast<double>(clamped), FeatureFractionBits));
}

void AddDrawing(LetterSums& sums, const MarkFeatures& features) {
  const std::size_t n = sums.Sum.size();
  // Both checks precede the first write, so a refused drawing leaves the sums unchanged.
  if (static_cast<std::size_t>(features.Count) != n) throw std::invalid_argument("a drawing of another grid size");
  if (sums.Count >= MaxLetterDrawings) throw std::overflow_error("more drawings of one character than a model holds");
  std::int64_t q[MaxFeatureCount];
  for (std::size_t i = 0; i < n; ++i) q[i] = QuantizeFeature(features.Values[i]);
  ++sums.Count;
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sums.Sum[i] += q[i];
    // The packed index follows the loops: pair (2, 1) lands at 2 * 3 / 2 + 1 = 4.
    for (std::size_t j = 0; j <= i; ++j) sums.Scatter[at++] += q[i] * q[j];
  }
}

void MergeSums(LetterSums& into, const LetterSums& from) {
  if (into.Sum.size() != from.Sum.size() || into.Scatter.size() != from.Scatter.size()) {
    throw std::invalid_argument("sums of another grid size");
  }
  // Compares with the room left; the min keeps this unsigned subtraction from wrapping when into
  // is already past the limit.
  if (from.Count > MaxLetterDrawings - std::min(into.Count, MaxLetterDrawings)) {
    throw std::overflow_error("more drawings of one character than a model holds");
  }
  into.Count += from.Count;
  for (std::size_t i = 0; i < into.Sum.size(); ++i) into.Sum[i] += from.Sum[i];
  for (std::size_t i = 0; i < into.Scatter.size(); ++i) into.Scatter[i] += from.Scatter[i];
}
