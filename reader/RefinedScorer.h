// The refined classifier as the page stage asks for it: a mark's pixels
// and its line's levels in, its character and score out.
#pragma once

#include "recognition/refined/LetterModel.h"
#include "recognition/refined/MarkScore.h"

// ModelScorer(model, set): ScoreMark with model, which must outlive the
// scorer, choosing among set.
LineMarkScorer ModelScorer(const LetterModel& model, CharacterSet set = CharacterSet::Every);
