// Reading one mark by the model: the shared-covariance reader shortlists
// the letters nearest the mark, and each shortlisted letter's Gaussian
// scores it; the best score wins, ties to the lower letter. Confidence
// comes from the margin to the second letter; a mark far from the best
// letter's Gaussian, further than nearly every drawing of that letter,
// is no capital letter.
#pragma once

#include <cstdint>

#include "recognition/refined/LetterModel.h"
#include "core/MarkScore.h"

// Letters whose Gaussians are scored: on held-out drawings the best five
// of the shared reader hold the right letter as often as all 26 do.
inline constexpr int ShortlistLength = 5;

// The margin (in log-likelihood) that gets confidence 63: confidence is
// 100 * (1 - exp(-margin / ConfidenceMargin)).
inline constexpr double ConfidenceMargin = 35.0;

// Margins count up to this much (confidence 99.9955, shown as 100.00): a
// letter further below the best need not be scored to the end.
inline constexpr double MarginCap = 350.0;

// A mark whose squared distance to its letter's Gaussian, per feature,
// passes this is rejected: beyond what all but a few in ten thousand
// training drawings of a letter reach.
inline constexpr double RejectDistancePerFeature = 20.0;

// A mark no more than this many pixels wide and high is a speck: the
// smallest capital the model is trained on stands 13 px high, and a few
// pixels hold too little shape for the Gaussians to refuse.
inline constexpr int SpeckSide = 5;

// Score of a mark with no ink (or features of another grid): below every
// real score.
inline constexpr double NoInkScore = -1e30;

struct LetterReading {
  std::uint8_t Letter = 0;
  std::uint8_t Second = 0;
  double Score = NoInkScore;        // Constant - 1/2 squared distance of Letter
  double SecondScore = NoInkScore;  // the same for Second; Score - MarginCap when every other
                                    // shortlisted letter is further below
  double SquaredDistance = 0;       // |Factor (x - Mean)|^2 of Letter
  bool HasInk = false;
  bool Speck = false;               // no larger than SpeckSide each way
};

// ReadFeatures(model, features): the best and second letter among the
// shortlist. features.Count must be model.Features() (else HasInk false).
LetterReading ReadFeatures(const LetterModel& model, const MarkFeatures& features);

// ScoreReading(reading, featureCount): the page stage's form of a reading:
// confidence from the margin, Rejected past the reject distance, for a
// speck, or without ink.
MarkScore ScoreReading(const LetterReading& reading, int featureCount);

// ScoreMark(model, mark): the features of the mark's own pixels, read.
MarkScore ScoreMark(const LetterModel& model, const MarkPixels& mark);
