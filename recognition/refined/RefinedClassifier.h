// The refined reading over the window's components: each component's
// pixels scored by the model's capitals (ScoreMark, the page stage's route
// too), the exact classifier's sequence and space rule around it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ReadProgress.h"
#include "recognition/Recognition.h"
#include "recognition/refined/LetterModel.h"
#include "core/MarkScore.h"

struct RefinedChoice {
  std::uint8_t Letter = 0;  // 0 = 'A'; the nearest letter, even when rejected
  float Distance = 0;       // root mean square per feature to that letter's Gaussian
  double Confidence = 0;    // 0..100 from the margin to the second letter; 0 when rejected
  bool Rejected = false;    // no capital letter (only when rejects are on)
};

// ComponentPixels(k, mark): the ink of BoxTable[k]'s box of WorkImage
// (every position not exactly white, as the window's invariants see it)
// into mark, whose storage is reused.
void ComponentPixels(std::int32_t k, MarkPixels& mark);

// ChooseLetter(model, mark, rejects): ScoreMark's letter and confidence,
// the distance to that letter, Rejected only when rejects is true.
RefinedChoice ChooseLetter(const LetterModel& model, const MarkPixels& mark, bool rejects = true);

// ClassifyComponentsRefined(model, progress, observer, choices, rejects):
// the exact classifier's sequence (progress, invariants, observer, space
// rule) with the letter from ChooseLetter, RejectedCharacter for a rejected
// mark. The observer is told the invariants of the mark's own pixels that
// the refined reading computed (the same pixels as the window's, computed
// on the mark's own bitmap). choices, when given, gets one entry per component in reading order
// (cleared first).
void ClassifyComponentsRefined(const LetterModel& model, ReadProgress& progress,
                               ComponentFeaturesObserver* observer = nullptr,
                               std::vector<RefinedChoice>* choices = nullptr, bool rejects = true);
