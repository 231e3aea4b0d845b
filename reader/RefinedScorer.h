// The refined classifier as the page stage asks for it: a mark's pixels in,
// its letter and score out.
#pragma once

#include "recognition/refined/MarkScore.h"
#include "recognition/refined/PointIndex.h"

// InvariantScorer(index)
// Scores a mark by its seven invariants against the model: the letter
// ChooseLetter gives, Score the negated distance (nearer is better),
// Confidence the model's. Never rejects. index must outlive the scorer.
MarkScorer InvariantScorer(const PointIndex& index);
