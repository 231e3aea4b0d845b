// From a model's sums to the factors the reader scores with. Every
// dimension is divided by its spread over all drawings and each block (the
// roots, the proportion, the grid) by the square root of its size; then each
// letter gets its mean and covariance with a small ridge, and the pooled
// covariance gives the shortlist's whitening. The same sums give the same
// factors, bit for bit.
#pragma once

#include "recognition/refined/LetterModel.h"

// Ridge: this share of the covariance's mean variance is added to its
// diagonal, so a letter whose drawings never vary in a cell still has an
// invertible covariance.
inline constexpr long double RidgeShare = 1e-3L;

// DeriveFactors(model): fills Weight, Letters, SharedFactor and
// SharedMeans from Sums. std::invalid_argument ("letter Q has fewer than
// two drawings") when a letter cannot have a covariance.
void DeriveFactors(LetterModel& model);

// DeriveShortlist(model): Direction and Bias from SharedFactor and
// SharedMeans (DeriveFactors calls it; a load calls it again).
void DeriveShortlist(LetterModel& model);
