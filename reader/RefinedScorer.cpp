/*
 * Wraps ScoreMark in a callable that keeps model by reference, set by value.
 */
#include "reader/RefinedScorer.h"

#include "recognition/refined/MarkScoring.h"

LineMarkScorer ModelScorer(const LetterModel& model, CharacterSet set) {
  return [&model, set](const MarkPixels& pixels, const LineLevels& line) { return ScoreMark(model, pixels, line, set); };
}
