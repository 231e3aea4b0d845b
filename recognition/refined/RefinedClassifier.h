// The refined reading's last stage: each component's invariants against
// the model's stored drawings on the scaled log coordinates, the letter of
// the nearest (or of the distance-weighted vote of the k nearest).
#pragma once

#include <cstdint>
#include <vector>

#include "core/ReadProgress.h"
#include "recognition/Recognition.h"
#include "recognition/refined/PointIndex.h"

struct RefinedChoice {
  std::uint8_t Letter = 0;  // 0 = 'A'
  float Distance = 0;       // to the nearest stored drawing of that letter among the neighbours
  double Confidence = 0;    // 0..100 from the distance, 50 at the model's half-confidence distance
};

// ChooseLetter(index, features): the model's k nearest drawings vote with
// weight 1/(distance + a hair); the heaviest letter wins, ties to the lower
// letter. With k = 1 that is the nearest drawing's letter. The second form
// takes k from the caller (how the builder compares k on held-out data).
RefinedChoice ChooseLetter(const PointIndex& index, const HuFeatures& features);
RefinedChoice ChooseLetter(const PointIndex& index, const HuFeatures& features, int neighbours);

// RefinedConfidence(distance, half): 100 * half / (half + distance); 0 for
// a negative or non-number distance.
double RefinedConfidence(float distance, float half);

// ClassifyComponentsRefined(index, progress, observer, choices): the exact
// classifier's sequence (progress, invariants, observer, space rule) with
// the letter from ChooseLetter. choices, when given, gets one entry per
// component in reading order (cleared first).
void ClassifyComponentsRefined(const PointIndex& index, ReadProgress& progress,
                               ComponentFeaturesObserver* observer = nullptr,
                               std::vector<RefinedChoice>* choices = nullptr);
