// Reading one mark by the model: the shared-covariance reader shortlists
// the classes nearest the mark, and each shortlisted class's Gaussian
// scores it; the best score wins, ties to the lower class. A letter whose
// two cases share a shape then takes the case its top above the baseline
// says. Confidence comes from the margin to the second class; a mark far
// from the best class's Gaussian, further than nearly every drawing of
// that class, is no character.
#pragma once

#include <cstdint>

#include "recognition/refined/LetterModel.h"
#include "core/MarkScore.h"

// Classes whose Gaussians are scored: with five, a per cent sign falls out
// of the shortlist of held-out drawings in 3 % of cases; eight hold the
// right class nearly as often as all of them.
inline constexpr int ShortlistLength = 8;

// The margin (in log-likelihood) that gets confidence 63: confidence is
// 100 * (1 - exp(-margin / ConfidenceMargin)). Held-out drawings read
// with confidence 50 or more are right 99.94 % of the time, with 90 or
// more 99.99 %.
inline constexpr double ConfidenceMargin = 9.5;

// Margins count up to this much (confidence 99.9955, shown as 100.00): a
// letter further below the best need not be scored to the end.
inline constexpr double MarginCap = 350.0;

// A mark whose squared distance to its class's Gaussian, per feature,
// passes this is rejected: twice what the furthest held-out drawing read
// right reaches (4.1).
inline constexpr double RejectDistancePerFeature = 8.0;

// Capitals only: a mark no more than this many pixels wide and high is a
// speck: the smallest capital the model is trained on stands 13 px high,
// and a few pixels hold too little shape for the Gaussians to refuse.
inline constexpr int SpeckSide = 5;

// Every character: a mark is a speck when its ink is under this share of
// its line's upper level each way (a period stands near a seventh of it),
// or a single pixel.
inline constexpr double SpeckShare = 1.0 / 12;

// Score of a mark with no ink (or features of another grid): below every
// real score.
inline constexpr double NoInkScore = -1e30;

struct LetterReading {
  std::uint8_t Letter = 0;          // the class read
  std::uint8_t Second = 0;
  double Score = NoInkScore;        // Constant - 1/2 squared distance of Letter
  double SecondScore = NoInkScore;  // the same for Second; Score - MarginCap when every other
                                    // shortlisted letter is further below
  double SquaredDistance = 0;       // |Factor (x - Mean)|^2 of Letter
  bool HasInk = false;
  bool Speck = false;               // too small to read (SpeckSide, SpeckShare)
  bool NotCapital = false;          // among capitals: nearer another character than this capital's shapes
};

// ReadFeatures(model, features, set, line): the best and second class of
// set among the shortlist; for c o s u v w x z either case, the case by
// CaseThreshold of the top feature (the second keeps its score). Among
// capitals, NotCapital when the best of every class is no shape of the
// capital read (SameShape): a digit or a lower-case e; its Score is then
// that best class's.
// features.Count must be model.Features() (else HasInk false). line
// gives the speck rule of every character its size.
LetterReading ReadFeatures(const LetterModel& model, const MarkFeatures& features,
                           CharacterSet set = CharacterSet::Every, const LineLevels& line = {});

// ScoreReading(reading, featureCount): the page stage's form of a reading:
// confidence from the margin, Rejected past the reject distance, for a
// speck, or without ink.
MarkScore ScoreReading(const LetterReading& reading, int featureCount);

// ScoreMark(model, mark, line, set): the features of the mark's own pixels
// against its line, read.
MarkScore ScoreMark(const LetterModel& model, const MarkPixels& mark, const LineLevels& line = {},
                    CharacterSet set = CharacterSet::Every);
