#include "recognition/refined/MarkScoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Characters.h"
#include "core/ExtendedMath.h"

namespace {

// Dot products over four running sums, joined in a fixed order at the end:
// the same bits on every run, without one long chain of dependent
// additions (the x87 unit then overlaps them).
[[gnu::always_inline]] inline Extended Dot(const float* a, const float* b, int n) {
  // Eight products a step, each sum taking its own in the same order as
  // four a step would: the loop's own work halves, not a bit moves.
  Extended s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    s0 += static_cast<Extended>(a[i]) * b[i];
    s1 += static_cast<Extended>(a[i + 1]) * b[i + 1];
    s2 += static_cast<Extended>(a[i + 2]) * b[i + 2];
    s3 += static_cast<Extended>(a[i + 3]) * b[i + 3];
    s0 += static_cast<Extended>(a[i + 4]) * b[i + 4];
    s1 += static_cast<Extended>(a[i + 5]) * b[i + 5];
    s2 += static_cast<Extended>(a[i + 6]) * b[i + 6];
    s3 += static_cast<Extended>(a[i + 7]) * b[i + 7];
  }
  if (i + 4 <= n) {
    s0 += static_cast<Extended>(a[i]) * b[i];
    s1 += static_cast<Extended>(a[i + 1]) * b[i + 1];
    s2 += static_cast<Extended>(a[i + 2]) * b[i + 2];
    s3 += static_cast<Extended>(a[i + 3]) * b[i + 3];
    i += 4;
  }
  switch (n - i) {  // the last up to three, all into the first sum
    case 3:
      s0 += static_cast<Extended>(a[i]) * b[i];
      s0 += static_cast<Extended>(a[i + 1]) * b[i + 1];
      s0 += static_cast<Extended>(a[i + 2]) * b[i + 2];
      break;
    case 2:
      s0 += static_cast<Extended>(a[i]) * b[i];
      s0 += static_cast<Extended>(a[i + 1]) * b[i + 1];
      break;
    case 1:
      s0 += static_cast<Extended>(a[i]) * b[i];
      break;
    default:
      break;
  }
  return (s0 + s1) + (s2 + s3);
}

bool IsSpeck(const MarkFeatures& features, CharacterSet set, const LineLevels& line) {
  if (set == CharacterSet::Capitals) return features.InkWidth <= SpeckSide && features.InkHeight <= SpeckSide;
  const double side = std::max(1.0, SpeckShare * line.Upper);
  return features.InkWidth <= side && features.InkHeight <= side;
}

// The case of a same-shape letter from how high it reaches.
std::uint8_t CaseByHeight(std::uint8_t c, float top) {
  const int partner = CasePartner(c);
  if (partner < 0) return c;
  const int capital = std::min<int>(c, partner);
  return static_cast<std::uint8_t>(top >= CaseThreshold(c) ? capital : std::max<int>(c, partner));
}

// The best and second of the first `classes` classes for the weighted
// features x.
LetterReading ReadAmong(const LetterModel& model, const float* x, int n, int classes) {
  LetterReading reading;
  // The shortlist: the letters nearest in the pooled whitening, nearest
  // first (ties to the lower letter).
  int shortlist[ShortlistLength];
  float near[ShortlistLength];
  int listed = 0;
  for (int letter = 0; letter < classes; ++letter) {
    const std::size_t l = static_cast<std::size_t>(letter);
    const float distance = static_cast<float>(model.Bias[l] - 2 * Dot(x, model.Direction[l].data(), n));
    int at = listed;
    if (listed < ShortlistLength) ++listed;
    else if (distance < near[ShortlistLength - 1]) at = ShortlistLength - 1;
    else continue;
    for (; at > 0 && distance < near[at - 1]; --at) {
      near[at] = near[at - 1];
      shortlist[at] = shortlist[at - 1];
    }
    near[at] = distance;
    shortlist[at] = letter;
  }

  // Each shortlisted letter's Gaussian, nearest first. The squared
  // distance only grows row by row, so a letter is left as soon as its
  // score can no longer reach the second best, nor come within MarginCap
  // of the best: the best is always scored in full, and so is the second
  // whenever the margin is under the cap.
  bool haveBest = false, haveSecond = false;
  for (int k = 0; k < listed; ++k) {
    const int letter = shortlist[k];
    const LetterGaussian& gaussian = model.Letters[static_cast<std::size_t>(letter)];
    const Extended constant = gaussian.Constant;
    float v[MaxFeatureCount];
    for (int i = 0; i < n; ++i) v[i] = static_cast<float>(static_cast<Extended>(x[i]) - gaussian.Mean[static_cast<std::size_t>(i)]);
    // Below this the letter is neither best nor a second within the cap;
    // looked at where the partial score is formed as the final one is.
    // Until there is a second, a letter below the cap still becomes the
    // second when scored in full, so the rows looked at stay every eighth;
    // after, leaving such a letter changes nothing, so every row is looked at.
    const double floor = !haveBest    ? -std::numeric_limits<double>::infinity()
                         : haveSecond ? std::max(reading.Score - MarginCap, reading.SecondScore)
                                      : reading.Score - MarginCap;
    const int lookEvery = haveSecond ? 0 : 7;
    Extended squared = 0;
    bool left = false;
    const float* row = gaussian.Factor.data();
    for (int i = 0; i < n && !left; ++i) {
      const float u = static_cast<float>(Dot(row, v, i + 1));
      row += i + 1;
      squared += static_cast<Extended>(u) * u;
      if ((i & lookEvery) == lookEvery) left = static_cast<double>(constant - squared / 2) < floor;
    }
    if (left) continue;
    const double score = static_cast<double>(constant - squared / 2);
    const bool beatsBest = !haveBest || score > reading.Score || (score == reading.Score && letter < reading.Letter);
    if (beatsBest) {
      if (haveBest) {
        reading.Second = reading.Letter;
        reading.SecondScore = reading.Score;
        haveSecond = true;
      }
      reading.Letter = static_cast<std::uint8_t>(letter);
      reading.Score = score;
      reading.SquaredDistance = static_cast<double>(squared);
      haveBest = true;
    } else if (!haveSecond || score > reading.SecondScore || (score == reading.SecondScore && letter < reading.Second)) {
      reading.Second = static_cast<std::uint8_t>(letter);
      reading.SecondScore = score;
      haveSecond = true;
    }
  }
  if (haveBest && (!haveSecond || reading.SecondScore < reading.Score - MarginCap)) {
    reading.SecondScore = reading.Score - MarginCap;
  }
  return reading;
}

}  // namespace

LetterReading ReadFeatures(const LetterModel& model, const MarkFeatures& features, CharacterSet set,
                           const LineLevels& line) {
  const int n = model.Features();
  if (features.Count != n || model.Weight.size() != static_cast<std::size_t>(n)) return LetterReading{};
  float x[MaxFeatureCount];
  for (int i = 0; i < n; ++i) {
    x[i] = static_cast<float>(static_cast<Extended>(features.Values[static_cast<std::size_t>(i)]) *
                              model.Weight[static_cast<std::size_t>(i)]);
  }
  const float top = features.Values[static_cast<std::size_t>(LineStart(model.GridSide))];
  LetterReading every = ReadAmong(model, x, n, ClassCount);
  const std::uint8_t cased = CaseByHeight(every.Letter, top);
  if (cased != every.Letter && every.Second == cased) every.Second = every.Letter;
  every.Letter = cased;
  LetterReading reading = every;
  if (set == CharacterSet::Capitals && !(every.Letter < CapitalCount && every.Second < CapitalCount)) {
    // The nearest capital, refused when the mark is nearer some other
    // character than any of that capital's shape. When the best two of
    // every class are capitals, they stand for the capitals' best two (a
    // capital the shortlist of every class leaves out is seldom nearer).
    reading = ReadAmong(model, x, n, CapitalCount);
    reading.NotCapital = !SameShape(reading.Letter, every.Letter);
    // Such a mark fits what it is as well as that character: a join of it
    // with a neighbour must beat that, not its poor fit as a capital.
    if (reading.NotCapital) reading.Score = every.Score;
  }
  reading.HasInk = true;
  reading.Speck = IsSpeck(features, set, line);
  return reading;
}

MarkScore ScoreReading(const LetterReading& reading, int featureCount) {
  MarkScore score;
  score.Class = reading.Letter;
  score.Score = reading.Score;
  if (!reading.HasInk) {
    score.Rejected = true;
    return score;
  }
  const double margin = reading.Score - reading.SecondScore;
  score.Confidence = margin > 0 ? 100.0 * (1.0 - std::exp(-margin / ConfidenceMargin)) : 0.0;
  score.Rejected = reading.Speck || reading.NotCapital ||
                   !(reading.SquaredDistance <= RejectDistancePerFeature * featureCount);
  return score;
}

MarkScore ScoreMark(const LetterModel& model, const MarkPixels& mark, const LineLevels& line, CharacterSet set) {
  return ScoreReading(ReadFeatures(model, ComputeMarkFeatures(mark, model.GridSide, line), set, line),
                      model.Features());
}
