// From a model's sums to the factors the reader scores with. Every
// dimension is divided by its spread over all drawings and each block (the
// roots, the proportion, the grid, the line) by the square root of its size,
// the line block weighted LineBlockWeight; then each class gets its mean and
// covariance with a floor shared by every class, and the pooled covariance
// gives the shortlist's whitening. The same sums give the same factors, bit
// for bit.
#pragma once

#include "recognition/refined/LetterModel.h"

// The floor: this share of the pooled covariance's mean variance is added
// to every class's diagonal (and the pooled one's). One floor for all: a
// floor by each class's own variance lets the near-constant grid of a
// period or a hyphen look far tighter than it is.
inline constexpr long double FloorShare = 0.1L;

// The line block counts this much against the shape blocks: case and
// comma against apostrophe are told by the line alone.
inline constexpr long double LineBlockWeight = 3.0L;

// DeriveFactors(model): fills Weight, Letters, SharedFactor and
// SharedMeans from Sums. A class's Constant is 0: scored by distance
// alone, a class is not favoured for being tight. std::invalid_argument
// ("character q has fewer than two drawings") when a class cannot have a
// covariance.
void DeriveFactors(LetterModel& model);

// DeriveShortlist(model): Direction and Bias from SharedFactor and
// SharedMeans (DeriveFactors calls it; a load calls it again).
void DeriveShortlist(LetterModel& model);
