// Prototypes by GLVQ (Sato & Yamada, "Generalized learning vector
// quantization", NIPS 1995) parametrised by normalised central moments,
// then coordinate ascent over real candidate bitmaps. The ascent is
// incremental: the squared distance of every training point to the 26
// current templates is cached, so trying a candidate for letter L costs one
// distance per point.
#include "tools/templates/Search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <utility>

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
  std::array<double, RendererKindCount> kind{};  // weight read right, per kind
  double objective = 0;                          // set by Finish
};

// What the search maximises: the weighted accuracy, less a penalty for
// every kind whose own training accuracy falls below the floor, so that
// the weakest renderer is not traded away for points of the others.
struct Objective {
  double floor = 0;    // 0: plain weighted accuracy
  double penalty = 0;
  std::array<double, RendererKindCount> kindMass{};  // weight of each kind

  void Finish(Score& score) const {
    score.objective = score.accuracy;
    if (floor <= 0 || penalty <= 0) return;
    for (std::size_t k = 0; k < score.kind.size(); ++k) {
      if (kindMass[k] <= 0) continue;
      const double share = score.kind[k] / kindMass[k];
      if (share < floor) score.objective -= penalty * (floor - share) * kindMass[k];
    }
  }

  // A finished score as the figures a caller sees: each kind's share right.
  TrainingScore Figures(const Score& score) const {
    TrainingScore figures;
    figures.Objective = score.objective;
    figures.Accuracy = score.accuracy;
    figures.MeanMargin = score.margin;
    for (std::size_t k = 0; k < figures.KindAccuracy.size(); ++k) {
      figures.KindAccuracy[k] = kindMass[k] > 0 ? score.kind[k] / kindMass[k] : 0.0;
    }
    return figures;
  }
};

Objective MakeObjective(const std::vector<TrainingPoint>& training, const SearchOptions& options) {
  Objective objective;
  objective.floor = options.KindFloor;
  objective.penalty = options.KindFloorPenalty;
  for (const TrainingPoint& point : training) objective.kindMass[static_cast<std::size_t>(point.Kind)] += point.Weight;
  return objective;
}

// a better than b: a higher objective, then more margin. Accuracies are
// sums of weights no smaller than 1e-6 added in different orders, so a
// difference below 1e-9 is rounding, not a point read differently.
bool Better(const Score& a, const Score& b) {
  if (std::abs(a.objective - b.objective) > 1e-9) return a.objective > b.objective;
  return a.margin > b.margin;
}

// The cached state of one ascent: the chosen candidates and every point's
// squared distance to each of them.
class Ascent {
 public:
  Ascent(const std::vector<TrainingPoint>& training, const std::array<std::vector<Candidate>, 26>& pools,
         const Objective& objective, const std::array<std::size_t, 26>& start)
      : training_(training), pools_(pools), objective_(objective), chosen_(start),
        distance_(training.size() * Letters) {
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
      if (nearest == point.Letter) {
        score.accuracy += point.Weight;
        score.kind[static_cast<std::size_t>(point.Kind)] += point.Weight;
      }
      score.margin += point.Weight * RelativeMargin(std::sqrt(d[point.Letter]), std::sqrt(other));
    }
    objective_.Finish(score);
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
    // Points of other letters read right by the other 25: right unless a
    // candidate takes them, which Evaluate subtracts.
    Score base;
    std::vector<std::size_t> own;
    std::vector<std::pair<double, std::size_t>> byReach;  // sqrt(unchangedBeyond), point
    for (std::size_t r = 0; r < training_.size(); ++r) {
      const TrainingPoint& point = training_[r];
      if (point.Letter == letter) {
        own.push_back(r);
        continue;
      }
      if (others[r].nearestIndex == point.Letter) {
        base.accuracy += point.Weight;
        base.kind[static_cast<std::size_t>(point.Kind)] += point.Weight;
      }
      // A hair wider than the root, so rounding never drops a point.
      byReach.emplace_back(std::sqrt(others[r].unchangedBeyond) * (1 + 1e-12), r);
    }
    const std::vector<ReachGroup> groups = GroupByReach(byReach, others);
    const auto& pool = pools_[static_cast<std::size_t>(letter)];
    std::vector<Score> scores(pool.size());
    for (std::size_t c = 0; c < pool.size(); ++c) {
      Score& score = scores[c];
      score = Evaluate(letter, pool[c].Phi, others, own, groups);
      score.accuracy += base.accuracy;
      for (std::size_t k = 0; k < score.kind.size(); ++k) score.kind[k] += base.kind[k];
      objective_.Finish(score);
    }
    return scores;
  }

  // Points of other letters, split by how near a candidate must come to
  // change anything for them (their reach), each group sorted by phi1: a
  // candidate need only visit, in each group, the points whose phi1 lies
  // within the group's largest reach of its own. With phi1 dominating,
  // that is a small share of the points.
  struct NearPoint {
    Point7 phi;
    const Others* others;
    double weight;
    int kind;
    int letter;
  };
  struct ReachGroup {
    double reach = 0;
    std::vector<double> phi1;  // sorted
    std::vector<NearPoint> points;
  };

  std::vector<ReachGroup> GroupByReach(std::vector<std::pair<double, std::size_t>>& byReach,
                                       const std::vector<Others>& others) const {
    constexpr std::size_t GroupCount = 16;
    std::sort(byReach.begin(), byReach.end());
    std::vector<ReachGroup> groups;
    const std::size_t size = (byReach.size() + GroupCount - 1) / GroupCount;
    for (std::size_t first = 0; first < byReach.size(); first += size) {
      const std::size_t last = std::min(first + size, byReach.size());
      std::vector<std::size_t> members;
      for (std::size_t i = first; i < last; ++i) members.push_back(byReach[i].second);
      std::sort(members.begin(), members.end(), [this](std::size_t x, std::size_t y) {
        const double px = training_[x].Phi[0], py = training_[y].Phi[0];
        return px < py || (px == py && x < y);
      });
      ReachGroup group;
      group.reach = byReach[last - 1].first;
      for (std::size_t r : members) {
        const TrainingPoint& point = training_[r];
        group.phi1.push_back(point.Phi[0]);
        group.points.push_back(NearPoint{point.Phi, &others[r], point.Weight, point.Kind, point.Letter});
      }
      groups.push_back(std::move(group));
    }
    return groups;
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

  // The pairs of letters the current set confuses most on training (weight
  // read as the other, both ways together), most confused first.
  std::vector<std::pair<int, int>> ConfusedPairs(std::size_t count) const {
    std::array<std::array<double, 26>, 26> mass{};
    for (std::size_t r = 0; r < training_.size(); ++r) {
      const double* d = &distance_[r * Letters];
      int nearest = 0;
      for (int t = 1; t < Letters; ++t) {
        if (d[t] < d[nearest]) nearest = t;
      }
      const int own = training_[r].Letter;
      if (nearest == own) continue;
      mass[static_cast<std::size_t>(std::min(own, nearest))][static_cast<std::size_t>(std::max(own, nearest))] +=
          training_[r].Weight;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < Letters; ++a) {
      for (int b = a + 1; b < Letters; ++b) {
        if (mass[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] > 0) pairs.emplace_back(a, b);
      }
    }
    const auto weight = [&mass](const std::pair<int, int>& p) {
      return mass[static_cast<std::size_t>(p.first)][static_cast<std::size_t>(p.second)];
    };
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&weight](const auto& x, const auto& y) { return weight(x) > weight(y); });
    if (pairs.size() > count) pairs.resize(count);
    return pairs;
  }

  // Letters a and b moved together to the best combination of their top
  // candidates (each ranked with the other 25 fixed, the current one
  // always among them): one letter at a time, the ascent cannot move a
  // boundary that both letters of a confused pair must move for. Ties keep
  // the current pair. True when either letter changed.
  bool PairMove(int a, int b, std::size_t top) {
    const std::size_t startA = chosen_[static_cast<std::size_t>(a)], startB = chosen_[static_cast<std::size_t>(b)];
    const std::vector<std::size_t> listA = TopCandidates(a, top), listB = TopCandidates(b, top);
    Score best = Current();
    std::size_t bestA = startA, bestB = startB;
    for (std::size_t candidateA : listA) {
      Choose(a, candidateA);
      for (std::size_t candidateB : listB) {
        Choose(b, candidateB);
        const Score tried = Current();
        if (Better(tried, best)) {
          best = tried;
          bestA = candidateA;
          bestB = candidateB;
        }
      }
    }
    Choose(a, bestA);
    Choose(b, bestB);
    return bestA != startA || bestB != startB;
  }

 private:
  // The letter's `top` best candidates with the other 25 fixed, best
  // first, and the current one too if it is not among them.
  std::vector<std::size_t> TopCandidates(int letter, std::size_t top) const {
    const std::vector<Score> scores = ScoreAll(letter);
    std::vector<std::size_t> order(scores.size());
    for (std::size_t c = 0; c < order.size(); ++c) order[c] = c;
    top = std::min(top, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(top), order.end(),
                      [&scores](std::size_t x, std::size_t y) {
                        if (Better(scores[x], scores[y])) return true;
                        if (Better(scores[y], scores[x])) return false;
                        return x < y;
                      });
    order.resize(top);
    const std::size_t current = chosen_[static_cast<std::size_t>(letter)];
    if (std::find(order.begin(), order.end(), current) == order.end()) order.push_back(current);
    return order;
  }

  void Choose(int letter, std::size_t candidate) {
    chosen_[static_cast<std::size_t>(letter)] = candidate;
    Refresh(letter);
  }

  // The score of a candidate for letter L, less the points of other
  // letters that the other 25 read right (ScoreAll adds those).
  Score Evaluate(int letter, const Point7& phi, const std::vector<Others>& others, const std::vector<std::size_t>& own,
                 const std::vector<ReachGroup>& groups) const {
    Score score;
    for (std::size_t r : own) {
      const TrainingPoint& point = training_[r];
      const Others& o = others[r];
      const double dc = SquaredDistance(point.Phi, phi);
      const bool toLetter = dc < o.nearest || (dc == o.nearest && letter < o.nearestIndex);
      if (toLetter) {
        score.accuracy += point.Weight;
        score.kind[static_cast<std::size_t>(point.Kind)] += point.Weight;
      }
      score.margin += point.Weight * RelativeMargin(std::sqrt(dc), std::sqrt(o.nearest));
    }
    for (const ReachGroup& group : groups) {
      const auto from = std::lower_bound(group.phi1.begin(), group.phi1.end(), phi[0] - group.reach);
      for (auto i = static_cast<std::size_t>(from - group.phi1.begin());
           i < group.points.size() && group.phi1[i] <= phi[0] + group.reach; ++i) {
        const NearPoint& point = group.points[i];
        const Others& o = *point.others;
        double dc = 0;
        bool beyond = false;
        for (std::size_t j = 0; j < 7; ++j) {
          const double d = point.phi[j] - phi[j];
          dc += d * d;
          if (dc > o.unchangedBeyond) {
            beyond = true;
            break;
          }
        }
        if (beyond) continue;
        const bool toLetter = dc < o.nearest || (dc == o.nearest && letter < o.nearestIndex);
        if (toLetter && o.nearestIndex == point.letter) {
          score.accuracy -= point.weight;
          score.kind[static_cast<std::size_t>(point.kind)] -= point.weight;
        }
        if (dc < o.nearestWrong) {
          score.margin +=
              point.weight * (RelativeMargin(o.ownRoot, std::sqrt(dc)) - RelativeMargin(o.ownRoot, o.wrongRoot));
        }
      }
    }
    return score;
  }

  const std::vector<TrainingPoint>& training_;
  const std::array<std::vector<Candidate>, 26>& pools_;
  const Objective& objective_;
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

// Sweeps until a sweep changes nothing or the sweeps run out, then pair
// moves on the most confused pairs; again while a pair move changes the
// set (at most maxSweeps sweeps in all).
Optimum Polish(Ascent& ascent, const SearchOptions& options) {
  Optimum result;
  while (result.sweeps < options.MaxSweeps) {
    while (result.sweeps < options.MaxSweeps) {
      ++result.sweeps;
      if (!ascent.Sweep()) break;
    }
    if (options.PairCount == 0) break;
    bool moved = false;
    for (const auto& [a, b] : ascent.ConfusedPairs(static_cast<std::size_t>(options.PairCount))) {
      moved |= ascent.PairMove(a, b, static_cast<std::size_t>(options.PairCandidates));
    }
    if (!moved) break;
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

// Runs jobs 0..count-1, at most `threads` at a time. Each job writes only
// its own result, so what comes out does not depend on the timing.
void RunJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  const auto worker = [&next, count, &job] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  for (int t = 0; t < threads && static_cast<std::size_t>(t) < count; ++t) workers.emplace_back(worker);
  for (std::thread& thread : workers) thread.join();
}

// The generator of one local-search round: its own seed, so rounds run
// side by side kick exactly as they would one after the other.
std::mt19937_64 RoundGenerator(unsigned seed, int round) {
  return std::mt19937_64(static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(round));
}

}  // namespace

Choice SearchTemplates(const std::vector<TrainingPoint>& training,
                       const std::array<std::vector<Candidate>, 26>& pools, const SearchOptions& options) {
  const Objective objective = MakeObjective(training, options);
  const auto log = [&options](const std::string& line) {
    if (options.Log) options.Log(line);
  };
  const auto describe = [](const Score& score) {
    return std::to_string(score.objective) + " (accuracy " + std::to_string(score.accuracy) + ")";
  };

  // Every start on its own: prototypes, the nearest candidates, the polish.
  const std::size_t fitted = options.PrototypeSteepness.size();
  std::vector<Optimum> starts(fitted + options.ExtraStarts.size());
  RunJobs(starts.size(), options.Threads, [&](std::size_t s) {
    const auto prototypes = s < fitted ? FitPrototypes(training, options.PrototypeSteepness[s], options.PrototypeEpochs)
                                       : options.ExtraStarts[s - fitted];
    Ascent ascent(training, pools, objective, NearestCandidates(prototypes, pools));
    starts[s] = Polish(ascent, options);
  });
  Choice best;
  Score bestScore;
  bestScore.objective = -std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const std::string from =
        s < fitted ? "steepness " + std::to_string(options.PrototypeSteepness[s]) : "given set " + std::to_string(s - fitted);
    log("start " + std::to_string(s) + " (" + from + "): " + describe(starts[s].score) + " after " +
        std::to_string(starts[s].sweeps) + " sweeps");
    if (Better(starts[s].score, bestScore)) {
      bestScore = starts[s].score;
      best.Candidate = starts[s].chosen;
      best.Start = static_cast<int>(s);
      best.Sweeps = starts[s].sweeps;
    }
  }

  // Rounds in batches, every round of a batch kicked from the same best
  // set and merged in round order, whatever the number of threads.
  for (int first = 0; first < options.LocalSearchRounds; first += options.RoundsPerBatch) {
    const int count = std::min(options.RoundsPerBatch, options.LocalSearchRounds - first);
    std::vector<Optimum> tried(static_cast<std::size_t>(count));
    const std::array<std::size_t, 26> base = best.Candidate;
    RunJobs(tried.size(), options.Threads, [&](std::size_t i) {
      std::mt19937_64 random = RoundGenerator(options.LocalSearchSeed, first + static_cast<int>(i));
      Ascent ascent(training, pools, objective, base);
      Kick(ascent, random);
      tried[i] = Polish(ascent, options);
    });
    for (std::size_t i = 0; i < tried.size(); ++i) {
      const bool kept = Better(tried[i].score, bestScore);
      if (kept) {
        bestScore = tried[i].score;
        best.Candidate = tried[i].chosen;
        ++best.RoundsKept;
      }
      log("round " + std::to_string(first + static_cast<int>(i)) + ": " + describe(tried[i].score) +
          (kept ? " kept" : "") + ", best " + describe(bestScore));
    }
  }
  static_cast<TrainingScore&>(best) = objective.Figures(bestScore);
  return best;
}

TrainingScore ScoreTemplates(const std::vector<TrainingPoint>& training, const std::array<Point7, 26>& templates,
                             const SearchOptions& options) {
  // Each template as the only candidate of its letter.
  std::array<std::vector<Candidate>, 26> pools;
  for (std::size_t l = 0; l < 26; ++l) pools[l] = {Candidate{templates[l], 0}};
  const Objective objective = MakeObjective(training, options);
  const Ascent ascent(training, pools, objective, std::array<std::size_t, 26>{});
  return objective.Figures(ascent.Current());
}
