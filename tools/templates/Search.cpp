// Prototypes by GLVQ (Sato & Yamada, "Generalized learning vector
// quantization", NIPS 1995) parametrised by normalised central moments,
// then coordinate ascent over real candidate bitmaps. The ascent is
// incremental: the squared distance of every training point to the 26
// current templates is cached, so trying a candidate for letter L costs one
// distance per point.
#include "tools/templates/Search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "tools/templates/GlyphFeatures.h"

namespace {

constexpr int Letters = 26;

double SquaredDistance(const Point7& a, const Point7& b) {
  double sum = 0;
  for (int j = 0; j < 7; ++j) {
    const double d = a[static_cast<std::size_t>(j)] - b[static_cast<std::size_t>(j)];
    sum += d * d;
  }
  return sum;
}

double RelativeMargin(double dOwn, double dOther) {
  const double sum = dOwn + dOther;
  return sum > 0 ? (dOther - dOwn) / sum : 0.0;
}

struct Score {
  double accuracy = 0;
  double margin = 0;
};

// a better than b: more accuracy, then more margin. Accuracies are sums of
// weights no smaller than 1e-6 added in different orders, so a difference
// below 1e-9 is rounding, not a point read differently.
bool Better(const Score& a, const Score& b) {
  if (std::abs(a.accuracy - b.accuracy) > 1e-9) return a.accuracy > b.accuracy;
  return a.margin > b.margin;
}

// The cached state of one ascent: the chosen candidates and every point's
// squared distance to each of them.
class Ascent {
 public:
  Ascent(const std::vector<TrainingPoint>& training, const std::array<std::vector<Candidate>, 26>& pools,
         const std::array<std::size_t, 26>& start)
      : training_(training), pools_(pools), chosen_(start), distance_(training.size() * Letters) {
    for (int letter = 0; letter < Letters; ++letter) Refresh(letter);
  }

  // One sweep over the letters; true when some letter changed.
  bool Sweep() {
    bool changed = false;
    for (int letter = 0; letter < Letters; ++letter) changed |= ImproveLetter(letter);
    return changed;
  }

  Score Current() const {
    Score score;
    for (std::size_t r = 0; r < training_.size(); ++r) {
      const TrainingPoint& point = training_[r];
      const double* d = &distance_[r * Letters];
      int nearest = 0;
      double other = std::numeric_limits<double>::infinity();
      for (int t = 0; t < Letters; ++t) {
        if (d[t] < d[nearest]) nearest = t;
        if (t != point.Letter) other = std::min(other, d[t]);
      }
      score.accuracy += nearest == point.Letter ? point.Weight : 0.0;
      score.margin += point.Weight * RelativeMargin(std::sqrt(d[point.Letter]), std::sqrt(other));
    }
    return score;
  }

  const std::array<std::size_t, 26>& Chosen() const { return chosen_; }

 private:
  void Refresh(int letter) {
    const Point7& phi = pools_[static_cast<std::size_t>(letter)][chosen_[static_cast<std::size_t>(letter)]].Phi;
    for (std::size_t r = 0; r < training_.size(); ++r) {
      distance_[r * Letters + static_cast<std::size_t>(letter)] = SquaredDistance(training_[r].Phi, phi);
    }
  }

  // For every point, what the other 25 templates offer when letter L
  // changes: the nearest of them (ties to the lower index, as the reader
  // does), and the nearest that is neither L nor the point's own letter.
  // A point of another letter farther from the candidate than both reads
  // and scores as it did without L, so its distance stops being summed
  // there: with phi1 dominating, most points stop after a term or two.
  struct Others {
    double nearest;
    int nearestIndex;
    double nearestWrong;  // excluding L and the own letter
    double ownRoot;       // sqrt distance to the own template (own != L)
    double wrongRoot;     // sqrt(nearestWrong)
    double unchangedBeyond;
  };

  // Every candidate of letter L scored with the other 25 fixed.
  std::vector<Score> ScoreAll(int letter) const {
    std::vector<Others> others(training_.size());
    for (std::size_t r = 0; r < training_.size(); ++r) {
      const double* d = &distance_[r * Letters];
      Others o{std::numeric_limits<double>::infinity(), Letters, std::numeric_limits<double>::infinity(), 0, 0, 0};
      for (int t = 0; t < Letters; ++t) {
        if (t == letter) continue;
        if (d[t] < o.nearest) {
          o.nearest = d[t];
          o.nearestIndex = t;
        }
        if (t != training_[r].Letter) o.nearestWrong = std::min(o.nearestWrong, d[t]);
      }
      o.ownRoot = std::sqrt(d[training_[r].Letter]);
      o.wrongRoot = std::sqrt(o.nearestWrong);
      o.unchangedBeyond = std::max(o.nearest, o.nearestWrong);
      others[r] = o;
    }
    const auto& pool = pools_[static_cast<std::size_t>(letter)];
    // A point of another letter whose phi1 lies farther from every
    // candidate's phi1 than its unchanged bound never feels this letter.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const Candidate& candidate : pool) {
      low = std::min(low, candidate.Phi[0]);
      high = std::max(high, candidate.Phi[0]);
    }
    std::vector<std::size_t> felt;
    for (std::size_t r = 0; r < training_.size(); ++r) {
      const double phi1 = training_[r].Phi[0];
      const double gap = phi1 < low ? low - phi1 : (phi1 > high ? phi1 - high : 0.0);
      if (training_[r].Letter == letter || gap * gap <= others[r].unchangedBeyond) felt.push_back(r);
    }
    std::vector<Score> scores(pool.size());
    for (std::size_t c = 0; c < pool.size(); ++c) scores[c] = Evaluate(letter, pool[c].Phi, others, felt);
    return scores;
  }

  bool ImproveLetter(int letter) {
    const std::vector<Score> scores = ScoreAll(letter);
    std::size_t best = chosen_[static_cast<std::size_t>(letter)];
    for (std::size_t c = 0; c < scores.size(); ++c) {
      if (Better(scores[c], scores[best])) best = c;
    }
    if (best == chosen_[static_cast<std::size_t>(letter)]) return false;
    Choose(letter, best);
    return true;
  }

 public:
  // Letter L moved to its candidate of the given rank (0: the best) with
  // the other 25 fixed: a small step away from an optimum.
  void ChooseRanked(int letter, std::size_t rank) {
    const std::vector<Score> scores = ScoreAll(letter);
    std::vector<std::size_t> order(scores.size());
    for (std::size_t c = 0; c < order.size(); ++c) order[c] = c;
    rank = std::min(rank, order.size() - 1);
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(rank), order.end(),
                     [&scores](std::size_t a, std::size_t b) {
                       if (Better(scores[a], scores[b])) return true;
                       if (Better(scores[b], scores[a])) return false;
                       return a < b;
                     });
    Choose(letter, order[rank]);
  }

 private:
  void Choose(int letter, std::size_t candidate) {
    chosen_[static_cast<std::size_t>(letter)] = candidate;
    Refresh(letter);
  }

  // The score of a candidate for letter L, up to a constant that is the
  // same for every candidate of L (the points that do not feel it).
  Score Evaluate(int letter, const Point7& phi, const std::vector<Others>& others,
                 const std::vector<std::size_t>& felt) const {
    Score score;
    for (std::size_t r : felt) {
      const TrainingPoint& point = training_[r];
      const Others& o = others[r];
      if (point.Letter == letter) {
        const double dc = SquaredDistance(point.Phi, phi);
        const bool toLetter = dc < o.nearest || (dc == o.nearest && letter < o.nearestIndex);
        if (toLetter) score.accuracy += point.Weight;
        score.margin += point.Weight * RelativeMargin(std::sqrt(dc), std::sqrt(o.nearest));
        continue;
      }
      double dc = 0;
      bool beyond = false;
      for (std::size_t j = 0; j < 7; ++j) {
        const double d = point.Phi[j] - phi[j];
        dc += d * d;
        if (dc > o.unchangedBeyond) {
          beyond = true;
          break;
        }
      }
      if (beyond) continue;
      const bool toLetter = dc < o.nearest || (dc == o.nearest && letter < o.nearestIndex);
      if (toLetter && o.nearestIndex == point.Letter) score.accuracy -= point.Weight;
      if (dc < o.nearestWrong) {
        score.margin += point.Weight * (RelativeMargin(o.ownRoot, std::sqrt(dc)) - RelativeMargin(o.ownRoot, o.wrongRoot));
      }
    }
    return score;
  }

  const std::vector<TrainingPoint>& training_;
  const std::array<std::vector<Candidate>, 26>& pools_;
  std::array<std::size_t, 26> chosen_;
  std::vector<double> distance_;  // [point * 26 + letter], squared
};

std::array<std::size_t, 26> NearestCandidates(const std::array<Point7, 26>& prototypes,
                                              const std::array<std::vector<Candidate>, 26>& pools) {
  std::array<std::size_t, 26> start{};
  for (std::size_t letter = 0; letter < 26; ++letter) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < pools[letter].size(); ++c) {
      const double d = SquaredDistance(pools[letter][c].Phi, prototypes[letter]);
      if (d < best) {
        best = d;
        start[letter] = c;
      }
    }
  }
  return start;
}

// d phi / d eta at eta, by central differences: the Hu formulas are
// polynomials, so a small relative step is accurate enough to steer by.
std::array<Point7, 7> Jacobian(const Point7& eta, const Point7& step) {
  std::array<Point7, 7> columns{};  // columns[j][k] = d phi_k / d eta_j
  for (std::size_t j = 0; j < 7; ++j) {
    Point7 up = eta, down = eta;
    up[j] += step[j];
    down[j] -= step[j];
    const Point7 a = HuFromEta(up), b = HuFromEta(down);
    for (std::size_t k = 0; k < 7; ++k) columns[j][k] = (a[k] - b[k]) / (2 * step[j]);
  }
  return columns;
}

}  // namespace

std::array<Point7, 26> FitPrototypes(const std::vector<TrainingPoint>& training, double steepness, int epochs) {
  // Start: each letter's weighted mean of normalised central moments.
  std::array<Point7, 26> eta{};
  std::array<double, 26> mass{};
  Point7 mean{}, spread{};
  double total = 0;
  for (const TrainingPoint& point : training) {
    const auto l = static_cast<std::size_t>(point.Letter);
    mass[l] += point.Weight;
    total += point.Weight;
    for (std::size_t j = 0; j < 7; ++j) {
      eta[l][j] += point.Weight * point.Eta[j];
      mean[j] += point.Weight * point.Eta[j];
    }
  }
  for (std::size_t l = 0; l < 26; ++l) {
    for (std::size_t j = 0; j < 7; ++j) eta[l][j] /= mass[l];
  }
  for (std::size_t j = 0; j < 7; ++j) mean[j] /= total;
  for (const TrainingPoint& point : training) {
    for (std::size_t j = 0; j < 7; ++j) spread[j] += point.Weight * (point.Eta[j] - mean[j]) * (point.Eta[j] - mean[j]);
  }
  for (std::size_t j = 0; j < 7; ++j) spread[j] = std::sqrt(spread[j] / total);

  // Adam on each moment, with steps scaled by that moment's spread.
  std::array<Point7, 26> m{}, v{};
  Point7 step{};
  for (std::size_t j = 0; j < 7; ++j) step[j] = 1e-4 * spread[j];
  constexpr double Beta1 = 0.9, Beta2 = 0.999, Tiny = 1e-300;
  for (int epoch = 0; steepness > 0 && epoch < epochs; ++epoch) {
    std::array<Point7, 26> phi{};
    for (std::size_t l = 0; l < 26; ++l) phi[l] = HuFromEta(eta[l]);
    std::array<Point7, 26> gradPhi{};  // d cost / d phi of each prototype
    for (const TrainingPoint& point : training) {
      const auto own = static_cast<std::size_t>(point.Letter);
      const double dOwn = SquaredDistance(point.Phi, phi[own]);
      double dOther = std::numeric_limits<double>::infinity();
      std::size_t other = 0;
      for (std::size_t t = 0; t < 26; ++t) {
        if (t == own) continue;
        const double d = SquaredDistance(point.Phi, phi[t]);
        if (d < dOther) {
          dOther = d;
          other = t;
        }
      }
      const double sum = dOwn + dOther;
      if (sum <= 0) continue;
      const double mu = (dOwn - dOther) / sum;
      const double f = 1.0 / (1.0 + std::exp(-steepness * mu));
      const double slope = point.Weight * steepness * f * (1 - f);
      const double gOwn = slope * 2 * dOther / (sum * sum);    // d cost / d dOwn
      const double gOther = -slope * 2 * dOwn / (sum * sum);   // d cost / d dOther
      for (std::size_t k = 0; k < 7; ++k) {
        gradPhi[own][k] += gOwn * -2 * (point.Phi[k] - phi[own][k]);
        gradPhi[other][k] += gOther * -2 * (point.Phi[k] - phi[other][k]);
      }
    }
    const double rate = 0.02 * (1.0 - 0.9 * epoch / epochs);
    const double correction1 = 1 - std::pow(Beta1, epoch + 1), correction2 = 1 - std::pow(Beta2, epoch + 1);
    for (std::size_t l = 0; l < 26; ++l) {
      const std::array<Point7, 7> jac = Jacobian(eta[l], step);
      for (std::size_t j = 0; j < 7; ++j) {
        double g = 0;
        for (std::size_t k = 0; k < 7; ++k) g += jac[j][k] * gradPhi[l][k];
        m[l][j] = Beta1 * m[l][j] + (1 - Beta1) * g;
        v[l][j] = Beta2 * v[l][j] + (1 - Beta2) * g * g;
        eta[l][j] -= rate * spread[j] * (m[l][j] / correction1) / (std::sqrt(v[l][j] / correction2) + Tiny);
      }
    }
  }
  std::array<Point7, 26> prototypes{};
  for (std::size_t l = 0; l < 26; ++l) prototypes[l] = HuFromEta(eta[l]);
  return prototypes;
}

namespace {

struct Optimum {
  std::array<std::size_t, 26> chosen{};
  Score score;
  int sweeps = 0;
};

// Sweeps until a sweep changes nothing or maxSweeps.
Optimum Climb(Ascent& ascent, int maxSweeps, const std::function<void(int, const Score&)>& afterSweep) {
  Optimum result;
  while (result.sweeps < maxSweeps) {
    ++result.sweeps;
    if (!ascent.Sweep()) break;
    if (afterSweep) afterSweep(result.sweeps, ascent.Current());
  }
  result.chosen = ascent.Chosen();
  result.score = ascent.Current();
  return result;
}

// A value below bound from the generator's raw output: the standard
// distributions differ between libraries, the raw engine does not.
std::size_t Below(std::mt19937_64& random, std::size_t bound) { return static_cast<std::size_t>(random() % bound); }

// 2 to 4 distinct random letters, one after the other, each moved to its
// second or third best candidate given the rest: a kick small enough that
// the ascent does not fall back into a far worse optimum.
void Kick(Ascent& ascent, std::mt19937_64& random) {
  std::array<bool, 26> touched{};
  const std::size_t letters = 2 + Below(random, 3);
  for (std::size_t done = 0; done < letters;) {
    const std::size_t letter = Below(random, 26);
    if (touched[letter]) continue;
    touched[letter] = true;
    ++done;
    ascent.ChooseRanked(static_cast<int>(letter), 1 + Below(random, 2));
  }
}

}  // namespace

Choice SearchTemplates(const std::vector<TrainingPoint>& training,
                       const std::array<std::vector<Candidate>, 26>& pools, const SearchOptions& options) {
  Choice best;
  Score bestScore{-1, -1};
  for (std::size_t s = 0; s < options.PrototypeSteepness.size(); ++s) {
    const auto prototypes = FitPrototypes(training, options.PrototypeSteepness[s], options.PrototypeEpochs);
    const auto start = NearestCandidates(prototypes, pools);
    std::function<void(int, const Score&)> afterSweep;
    if (options.Log) {
      afterSweep = [&](int sweep, const Score& now) {
        options.Log("start " + std::to_string(s) + " sweep " + std::to_string(sweep) + ": accuracy " +
                    std::to_string(now.accuracy));
      };
    }
    Ascent ascent(training, pools, start);
    const Optimum last = Climb(ascent, options.MaxSweeps, afterSweep);
    if (options.Log) {
      options.Log("start " + std::to_string(s) + " (steepness " + std::to_string(options.PrototypeSteepness[s]) +
                  "): " + std::to_string(last.score.accuracy) + " after " + std::to_string(last.sweeps) + " sweeps");
    }
    if (Better(last.score, bestScore)) {
      bestScore = last.score;
      best.Candidate = last.chosen;
      best.Accuracy = last.score.accuracy;
      best.MeanMargin = last.score.margin;
      best.Start = static_cast<int>(s);
      best.Sweeps = last.sweeps;
    }
  }
  std::mt19937_64 random(options.LocalSearchSeed);
  for (int round = 0; round < options.LocalSearchRounds; ++round) {
    Ascent ascent(training, pools, best.Candidate);
    Kick(ascent, random);
    const Optimum tried = Climb(ascent, options.MaxSweeps, {});
    const bool kept = Better(tried.score, bestScore);
    if (kept) {
      bestScore = tried.score;
      best.Candidate = tried.chosen;
      best.Accuracy = tried.score.accuracy;
      best.MeanMargin = tried.score.margin;
      ++best.RoundsKept;
    }
    if (options.Log) {
      options.Log("round " + std::to_string(round) + ": " + std::to_string(tried.score.accuracy) +
                  (kept ? " kept" : "") + ", best " + std::to_string(bestScore.accuracy));
    }
  }
  return best;
}
