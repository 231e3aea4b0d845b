// The refined reading's model: for each character class (core/Characters.h)
// the count, sum and scatter of its training drawings' features (whole
// numbers, so faces merge exactly), and the factors derived from them that
// the reader scores with: one Gaussian per class, and a shared-covariance
// reader that shortlists the classes worth a Gaussian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Characters.h"
#include "recognition/refined/MarkFeatures.h"

inline constexpr int ClassCount = CharacterCount;

// Features are summed as whole multiples of 2^-16, each kept within
// +-FeatureLimit: a drawing's square then stays below 2^38 and a letter's
// sums below 2^62 for up to MaxLetterDrawings drawings.
inline constexpr int FeatureFractionBits = 16;
inline constexpr float FeatureLimit = 8.0f;
inline constexpr std::uint64_t MaxLetterDrawings = std::uint64_t{1} << 24;

// TriangleSize(n): entries of an n x n lower triangle, row by row.
constexpr int TriangleSize(int n) { return n * (n + 1) / 2; }

// One class's drawings: Count, Sum[i] of feature i and Scatter of the
// products i >= j (lower triangle, row by row), in units of 2^-16 and 2^-32.
struct LetterSums {
  std::uint64_t Count = 0;
  std::vector<std::int64_t> Sum;
  std::vector<std::int64_t> Scatter;
  bool operator==(const LetterSums&) const = default;
};

// One class's Gaussian in the weighted coordinates: score of x is
// Constant - 1/2 |Factor (x - Mean)|^2, Factor lower triangular (the
// inverse of the covariance's Cholesky factor).
struct LetterGaussian {
  std::vector<float> Mean;
  float Constant = 0;
  std::vector<float> Factor;
  bool operator==(const LetterGaussian&) const = default;
};

struct LetterModel {
  int GridSide = 6;
  std::vector<std::string> Faces;  // the faces drawn, in the order added
  std::array<LetterSums, ClassCount> Sums;

  // Derived from Sums by DeriveFactors, stored so a load only reads.
  std::vector<float> Weight;                     // per feature: block weight / (spread * sqrt(block size))
  std::array<LetterGaussian, ClassCount> Letters;
  std::vector<float> SharedFactor;               // whitens by the pooled covariance
  std::array<std::vector<float>, ClassCount> SharedMeans;  // each class's mean, whitened

  // The shortlist as linear functions, derived again on every load: the
  // squared whitened distance is |z|^2 + Bias - 2 x . Direction, and |z|^2
  // is the same for every class.
  std::array<std::vector<float>, ClassCount> Direction;  // SharedFactor^T SharedMeans
  std::array<float, ClassCount> Bias{};                   // |SharedMeans|^2

  int Features() const { return FeatureCount(GridSide); }
  bool operator==(const LetterModel&) const = default;
};

// EmptyModel(side): no drawings yet; sums sized for the grid.
LetterModel EmptyModel(int side);

// QuantizeFeature(value): value clamped to +-FeatureLimit, in units of
// 2^-16, rounded to nearest.
std::int64_t QuantizeFeature(float value);

// AddDrawing(sums, features): one drawing's features into a class's sums.
void AddDrawing(LetterSums& sums, const MarkFeatures& features);

// MergeSums(into, from): from's drawings added to into's; the same
// drawings give the same sums in any order. std::overflow_error past
// MaxLetterDrawings.
void MergeSums(LetterSums& into, const LetterSums& from);
