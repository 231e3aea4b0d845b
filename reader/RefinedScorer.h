// The refined classifier as the page stage asks for it: a mark's pixels in,
// its letter and score out.
#pragma once

#include "recognition/refined/LetterModel.h"
#include "recognition/refined/MarkScore.h"

// ModelScorer(model): ScoreMark with model, which must outlive the scorer.
MarkScorer ModelScorer(const LetterModel& model);
