#include "recognition/refined/MarkScoring.h"

#include <cmath>

#include "core/ExtendedMath.h"

namespace {

// Factor (lower triangle, row by row) times v, float stores.
void LowerTimes(const std::vector<float>& factor, const float* v, int n, float* out) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    Extended s = 0;
    for (int j = 0; j <= i; ++j) s += static_cast<Extended>(factor[at++]) * v[j];
    out[i] = static_cast<float>(s);
  }
}

}  // namespace

LetterReading ReadFeatures(const LetterModel& model, const MarkFeatures& features) {
  LetterReading reading;
  const int n = model.Features();
  if (features.Count != n || model.Weight.size() != static_cast<std::size_t>(n)) return reading;
  reading.HasInk = true;

  float x[MaxFeatureCount];
  for (int i = 0; i < n; ++i) {
    x[i] = static_cast<float>(static_cast<Extended>(features.Values[static_cast<std::size_t>(i)]) *
                              model.Weight[static_cast<std::size_t>(i)]);
  }

  // The shortlist: the letters nearest in the pooled whitening, kept in
  // order of distance (ties to the lower letter).
  float z[MaxFeatureCount];
  LowerTimes(model.SharedFactor, x, n, z);
  int shortlist[ShortlistLength];
  float near[ShortlistLength];
  int listed = 0;
  for (int letter = 0; letter < LetterCount; ++letter) {
    const std::vector<float>& mean = model.SharedMeans[static_cast<std::size_t>(letter)];
    Extended d = 0;
    for (int i = 0; i < n; ++i) {
      const Extended t = static_cast<Extended>(z[i]) - mean[static_cast<std::size_t>(i)];
      d += t * t;
    }
    const float distance = static_cast<float>(d);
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

  // Each shortlisted letter's Gaussian, in letter order for the ties.
  bool haveBest = false, haveSecond = false;
  for (int letter = 0; letter < LetterCount; ++letter) {
    bool listedHere = false;
    for (int k = 0; k < listed; ++k) listedHere = listedHere || shortlist[k] == letter;
    if (!listedHere) continue;
    const LetterGaussian& gaussian = model.Letters[static_cast<std::size_t>(letter)];
    float v[MaxFeatureCount], u[MaxFeatureCount];
    for (int i = 0; i < n; ++i) v[i] = static_cast<float>(static_cast<Extended>(x[i]) - gaussian.Mean[static_cast<std::size_t>(i)]);
    LowerTimes(gaussian.Factor, v, n, u);
    Extended squared = 0;
    for (int i = 0; i < n; ++i) squared += static_cast<Extended>(u[i]) * u[i];
    const double score = static_cast<double>(static_cast<Extended>(gaussian.Constant) - squared / 2);
    if (!haveBest || score > reading.Score) {
      if (haveBest) {
        reading.Second = reading.Letter;
        reading.SecondScore = reading.Score;
        haveSecond = true;
      }
      reading.Letter = static_cast<std::uint8_t>(letter);
      reading.Score = score;
      reading.SquaredDistance = static_cast<double>(squared);
      haveBest = true;
    } else if (!haveSecond || score > reading.SecondScore) {
      reading.Second = static_cast<std::uint8_t>(letter);
      reading.SecondScore = score;
      haveSecond = true;
    }
  }
  return reading;
}

MarkScore ScoreReading(const LetterReading& reading, int featureCount) {
  MarkScore score;
  score.Letter = reading.Letter;
  score.Score = reading.Score;
  if (!reading.HasInk) {
    score.Rejected = true;
    return score;
  }
  const double margin = reading.Score - reading.SecondScore;
  score.Confidence = margin > 0 ? 100.0 * (1.0 - std::exp(-margin / ConfidenceMargin)) : 0.0;
  score.Rejected = !(reading.SquaredDistance <= RejectDistancePerFeature * featureCount);
  return score;
}

MarkScore ScoreMark(const LetterModel& model, const MarkPixels& mark) {
  return ScoreReading(ReadFeatures(model, ComputeMarkFeatures(mark, model.GridSide)), model.Features());
}
