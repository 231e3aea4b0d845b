/*
 * Binds a model by reference into a callable that scores marks.
 */
#include "reader/RefinedScorer.h"

#include "recognition/refined/MarkScoring.h"

MarkScorer ModelScorer(const LetterModel& model) {
  return [&model](const MarkPixels& pixels) { return ScoreMark(model, pixels); };
}
