#include "recognition/refined/ModelFactors.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ExtendedMath.h"

namespace {

using Matrix = std::vector<Extended>;  // n x n, row-major

// A sum is divided by Unit once and a scatter entry twice, because a product of two quantized
// features carries the factor 2^16 twice.
const Extended Unit = ldexpl(1.0L, FeatureFractionBits);

// The block a feature belongs to, by size: 7 roots, 1 proportion, side^2
// cells, 3 line features; and the block's weight.
int BlockSize(int feature, int side) {
  if (feature < RootCount) return RootCount;
  if (feature == ProportionIndex) return 1;
  if (feature >= LineStart(side)) return LineFeatureCount;
  return side * side;
}

Extended BlockWeight(int feature, int side) { return feature >= LineStart(side) ? LineBlockWeight : 1.0L; }

// Sum of a lower-triangle row-by-row scatter at (i, j), either order.
std::int64_t ScatterAt(const std::vector<std::int64_t>& scatter, int i, int j) {
  // Only i >= j is stored, so the other half is read by symmetry. Row i follows the
  // TriangleSize(i) entries above it: (3, 1) is at 6 + 1 = 7.
  if (j > i) std::swap(i, j);
  return scatter[static_cast<std::size_t>(TriangleSize(i) + j)];
}

// Covariance of one letter in weighted coordinates; means into mean.
Matrix Covariance(const LetterSums& sums, const std::vector<Extended>& weight, std::vector<Extended>& mean) {
  const int n = static_cast<int>(sums.Sum.size());
  // The moments are divided by the count itself, not count - 1. It must not be zero, which
  // DeriveFactors ensures beforehand.
  const Extended count = static_cast<Extended>(sums.Count);
  std::vector<Extended> raw(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) raw[static_cast<std::size_t>(i)] = static_cast<Extended>(sums.Sum[static_cast<std::size_t>(i)]) / Unit / count;
  mean.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) mean[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i)] * weight[static_cast<std::size_t>(i)];
  Matrix cov(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      // cov = E[xy] - E[x]E[y], both in the drawings' own units
      const Extended product = static_cast<Extended>(ScatterAt(sums.Scatter, i, j)) / (Unit * Unit) / count;
      const Extended c = (product - raw[static_cast<std::size_t>(i)] * raw[static_cast<std::size_t>(j)]) *
                         weight[static_cast<std::size_t>(i)] * weight[static_cast<std::size_t>(j)];
      cov[static_cast<std::size_t>(i * n + j)] = c;
      cov[static_cast<std::size_t>(j * n + i)] = c;
    }
  }
  return cov;
}

// The floor from the pooled covariance: FloorShare of its mean variance.
Extended Floor(const Matrix& pooled, int n) {
  Extended trace = 0;
  for (int i = 0; i < n; ++i) trace += pooled[static_cast<std::size_t>(i * n + i)];
  return FloorShare * trace / n > 0 ? FloorShare * trace / n : FloorShare;
}

void AddFloor(Matrix& cov, int n, Extended floor) {
  for (int i = 0; i < n; ++i) cov[static_cast<std::size_t>(i * n + i)] += floor;
}

// The inverse of the Cholesky factor C of cov (cov = C C^T), lower
// triangle row by row, and -sum log C_ii (= -1/2 log det cov).
std::vector<float> InverseCholesky(const Matrix& cov, int n, Extended& logTerm) {
  Matrix c(cov.size(), 0.0L);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      Extended s = cov[static_cast<std::size_t>(i * n + j)];
      // Entry (i, j) needs the first j entries of rows i and j, so rows must be filled top down
      // and columns left to right.
      for (int k = 0; k < j; ++k) s -= c[static_cast<std::size_t>(i * n + k)] * c[static_cast<std::size_t>(j * n + k)];
      if (i == j) {
        // Written as a negation so that a NaN pivot throws too, before sqrtl and the logarithm
        // below can use it.
        if (!(s > 0)) throw std::invalid_argument("a covariance that is not positive definite");
        c[static_cast<std::size_t>(i * n + i)] = sqrtl(s);
      } else {
        c[static_cast<std::size_t>(i * n + j)] = s / c[static_cast<std::size_t>(j * n + j)];
      }
    }
  }
  logTerm = 0;
  // For cov = diag(4, 9), C is diag(2, 3), logTerm is -log 6, about -1.791759, and the inverse has
  // 1/2 and 1/3 on its diagonal.
  for (int i = 0; i < n; ++i) logTerm -= logl(c[static_cast<std::size_t>(i * n + i)]);
  // Forward substitution, one column of the inverse at a time.
  Matrix inverse(cov.size(), 0.0L);
  for (int col = 0; col < n; ++col) {
    // The inverse of a lower triangle is lower triangular, so rows above col stay zero and both
    // loops can start at col.
    for (int i = col; i < n; ++i) {
      Extended s = i == col ? 1.0L : 0.0L;
      for (int k = col; k < i; ++k) s -= c[static_cast<std::size_t>(i * n + k)] * inverse[static_cast<std::size_t>(k * n + col)];
      inverse[static_cast<std::size_t>(i * n + col)] = s / c[static_cast<std::size_t>(i * n + i)];
    }
  }
  std::vector<float> packed;
  packed.reserve(static_cast<std::size_t>(TriangleSize(n)));
  for (int i = 0; i < n; ++i) {
    // ReadFeatures steps through this packing by i + 1 floats per row, so the two layouts must
    // change together.
    for (int j = 0; j <= i; ++j) packed.push_back(static_cast<float>(inverse[static_cast<std::size_t>(i * n + j)]));
  }
  return packed;
}

}  // namespace

void DeriveFactors(LetterModel& model) {
  const int n = model.Features();
  std::uint64_t total = 0;
  for (int c = 0; c < ClassCount; ++c) {
    if (model.Sums[static_cast<std::size_t>(c)].Count < 2) {
      throw std::invalid_argument("character " + std::string(Characters[static_cast<std::size_t>(c)].Text) +
                                  " has fewer than two drawings");
    }
    total += model.Sums[static_cast<std::size_t>(c)].Count;
  }

  // Spread of each feature over every drawing of every letter.
  std::vector<Extended> weight(static_cast<std::size_t>(n));
  model.Weight.assign(static_cast<std::size_t>(n), 1.0f);
  for (int i = 0; i < n; ++i) {
    Extended sum = 0, squares = 0;
    for (const LetterSums& sums : model.Sums) {
      sum += static_cast<Extended>(sums.Sum[static_cast<std::size_t>(i)]) / Unit;
      squares += static_cast<Extended>(ScatterAt(sums.Scatter, i, i)) / (Unit * Unit);
    }
    const Extended mean = sum / static_cast<Extended>(total);
    const Extended variance = squares / static_cast<Extended>(total) - mean * mean;
    const Extended spread = variance > 0 ? sqrtl(variance) : 1.0L;
    model.Weight[static_cast<std::size_t>(i)] =
        static_cast<float>(BlockWeight(i, model.GridSide) / (spread * sqrtl(BlockSize(i, model.GridSide))));
    weight[static_cast<std::size_t>(i)] = model.Weight[static_cast<std::size_t>(i)];
  }

  // Every class's covariance first: the floor comes from their pool.
  Matrix pooled(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0L);
  std::vector<Matrix> covariances(ClassCount);
  std::array<std::vector<Extended>, ClassCount> means;
  for (int c = 0; c < ClassCount; ++c) {
    const LetterSums& sums = model.Sums[static_cast<std::size_t>(c)];
    Matrix& cov = covariances[static_cast<std::size_t>(c)];
    cov = Covariance(sums, weight, means[static_cast<std::size_t>(c)]);
    const Extended share = static_cast<Extended>(sums.Count) / static_cast<Extended>(total);
    for (std::size_t k = 0; k < cov.size(); ++k) pooled[k] += share * cov[k];
  }
  const Extended floor = Floor(pooled, n);
  for (int c = 0; c < ClassCount; ++c) {
    Matrix& cov = covariances[static_cast<std::size_t>(c)];
    AddFloor(cov, n, floor);
    LetterGaussian& gaussian = model.Letters[static_cast<std::size_t>(c)];
    Extended logTerm = 0;
    gaussian.Factor = InverseCholesky(cov, n, logTerm);
    gaussian.Constant = 0.0f;
    const std::vector<Extended>& mean = means[static_cast<std::size_t>(c)];
    gaussian.Mean.assign(mean.size(), 0.0f);
    for (std::size_t i = 0; i < mean.size(); ++i) gaussian.Mean[i] = static_cast<float>(mean[i]);
    cov = Matrix();
  }
  AddFloor(pooled, n, floor);
  Extended unused = 0;
  model.SharedFactor = InverseCholesky(pooled, n, unused);
  for (int letter = 0; letter < ClassCount; ++letter) {
    // The whitened mean, from the stored (float) factor and mean, as a
    // mark is whitened.
    std::vector<float>& shared = model.SharedMeans[static_cast<std::size_t>(letter)];
    shared.assign(static_cast<std::size_t>(n), 0.0f);
    const std::vector<float>& mean = model.Letters[static_cast<std::size_t>(letter)].Mean;
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
      Extended s = 0;
      for (int j = 0; j <= i; ++j) s += static_cast<Extended>(model.SharedFactor[at++]) * mean[static_cast<std::size_t>(j)];
      shared[static_cast<std::size_t>(i)] = static_cast<float>(s);
    }
  }
  DeriveShortlist(model);
}

void DeriveShortlist(LetterModel& model) {
  const int n = model.Features();
  for (int letter = 0; letter < ClassCount; ++letter) {
    const std::vector<float>& mean = model.SharedMeans[static_cast<std::size_t>(letter)];
    Extended bias = 0;
    for (int i = 0; i < n; ++i) {
      const Extended m = mean[static_cast<std::size_t>(i)];
      bias += m * m;
    }
    // Entry j takes m_i times column j of the factor, rows i >= j in
    // order: each sum held in a register while it runs, added up in the
    // order row after row would.
    std::vector<float>& direction = model.Direction[static_cast<std::size_t>(letter)];
    direction.assign(static_cast<std::size_t>(n), 0.0f);
    for (int j = 0; j < n; ++j) {
      Extended sum = 0;
      std::size_t at = static_cast<std::size_t>(TriangleSize(j) + j);
      for (int i = j; i < n; at += static_cast<std::size_t>(i) + 1, ++i) {
        sum += static_cast<Extended>(model.SharedFactor[at]) * static_cast<Extended>(mean[static_cast<std::size_t>(i)]);
      }
      direction[static_cast<std::size_t>(j)] = static_cast<float>(sum);
    }
    model.Bias[static_cast<std::size_t>(letter)] = static_cast<float>(bias);
  }
}
