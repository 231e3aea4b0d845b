/*
 * Keeps one chosen candidate per letter and improves the choice under the nearest-template rule,
 * one letter or one pair at a time. The methods share distance_, a table of squared distances from
 * each training point to the 26 chosen templates; choices change through Choose, which refreshes
 * that letter's column with them. ScoreAll judges a letter's whole pool without touching the
 * table: it notes what the other 25 templates do to each point, and Evaluate then works out only
 * what a candidate changes. The moves rank candidates with ScoreAll, while Current scores the set
 * as it stands.
 */
#include "tools/templates/TemplateAscent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int Letters = 26;

}  // namespace

TemplateAscent::TemplateAscent(const std::vector<TrainingPoint>& training,
                               const std::array<std::vector<Candidate>, 26>& pools, const SearchObjective& objective,
                               const std::array<std::size_t, 26>& start)
    : training_(training), pools_(pools), objective_(objective), chosen_(start),
      distance_(training.size() * Letters) {
  for (int letter = 0; letter < Letters; ++letter) Refresh(letter);
}

// Each letter is judged against the changes already made in this sweep. A false result means no
// single-letter change beats the present set, so the ascent has settled.
bool TemplateAscent::Sweep() {
  bool changed = false;
  for (int letter = 0; letter < Letters; ++letter) changed |= ImproveLetter(letter);
  return changed;
}

SearchScore TemplateAscent::Current() const {
  SearchScore score;
  for (std::size_t r = 0; r < training_.size(); ++r) {
    const TrainingPoint& point = training_[r];
    const double* d = &distance_[r * Letters];
    // The strict comparison below gives equal distances to the lower letter index; Evaluate has to
    // break ties the same way.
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
    // The table holds squares, the margin wants distances: squares 1 (own) and 9 (nearest other)
    // give (3 - 1) / (1 + 3) = 0.5. A misread point counts negatively.
    score.margin += point.Weight * RelativeMargin(std::sqrt(d[point.Letter]), std::sqrt(other));
  }
  objective_.Finish(score);
  return score;
}

// Rewrites one column of the table, the cost of one distance per training point. Until it runs
// after a change of chosen_, the other methods would score the old template.
void TemplateAscent::Refresh(int letter) {
  const Point7& phi = pools_[static_cast<std::size_t>(letter)][chosen_[static_cast<std::size_t>(letter)]].Phi;
  for (std::size_t r = 0; r < training_.size(); ++r) {
    distance_[r * Letters + static_cast<std::size_t>(letter)] = SquaredDistance(training_[r].Phi, phi);
  }
}

// Accuracy, kinds and objective come out complete, but margin leaves out a sum that is the same
// for every candidate of this letter. The scores can therefore be ranked against each other, not
// against Current or another letter's scores.
std::vector<SearchScore> TemplateAscent::ScoreAll(int letter) const {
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
    // A candidate farther away than both can neither take the point nor become its nearest wrong
    // template, so it changes neither reading nor margin.
    o.unchangedBeyond = std::max(o.nearest, o.nearestWrong);
    others[r] = o;
  }
  // Points of other letters read right by the other 25: right unless a
  // candidate takes them, which Evaluate subtracts.
  SearchScore base;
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
  std::vector<SearchScore> scores(pool.size());
  for (std::size_t c = 0; c < pool.size(); ++c) {
    SearchScore& score = scores[c];
    score = Evaluate(letter, pool[c].Phi, others, own, groups);
    score.accuracy += base.accuracy;
    for (std::size_t k = 0; k < score.kind.size(); ++k) score.kind[k] += base.kind[k];
    objective_.Finish(score);
  }
  return scores;
}

// Splits the points into at most 16 groups of similar reach, so that a few points with a long
// reach do not widen the search window for all the others.
std::vector<TemplateAscent::ReachGroup> TemplateAscent::GroupByReach(
    std::vector<std::pair<double, std::size_t>>& byReach, const std::vector<Others>& others) const {
  constexpr std::size_t GroupCount = 16;
  std::sort(byReach.begin(), byReach.end());
  std::vector<ReachGroup> groups;
  // Rounded up: 100 points give groups of 7, which makes 14 full groups and one of 2. With no
  // points the size is 0, but the loop does not run.
  const std::size_t size = (byReach.size() + GroupCount - 1) / GroupCount;
  for (std::size_t first = 0; first < byReach.size(); first += size) {
    const std::size_t last = std::min(first + size, byReach.size());
    std::vector<std::size_t> members;
    for (std::size_t i = first; i < last; ++i) members.push_back(byReach[i].second);
    // Evaluate's binary search needs each group in order of the first invariant; the point index
    // settles equal values.
    std::sort(members.begin(), members.end(), [this](std::size_t x, std::size_t y) {
      const double px = training_[x].Phi[0], py = training_[y].Phi[0];
      return px < py || (px == py && x < y);
    });
    ReachGroup group;
    // byReach is sorted, so the last member has the longest reach and its value covers the whole
    // group.
    group.reach = byReach[last - 1].first;
    for (std::size_t r : members) {
      const TrainingPoint& point = training_[r];
      group.phi1.push_back(point.Phi[0]);
      // Holds a pointer into others, which must not be resized or destroyed while the groups are
      // in use.
      group.points.push_back(NearPoint{point.Phi, &others[r], point.Weight, point.Kind, point.Letter});
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

bool TemplateAscent::ImproveLetter(int letter) {
  const std::vector<SearchScore> scores = ScoreAll(letter);
  // Starting from the current candidate makes a tie keep it, so a sweep does not swap equals back
  // and forth.
  std::size_t best = chosen_[static_cast<std::size_t>(letter)];
  for (std::size_t c = 0; c < scores.size(); ++c) {
    if (Better(scores[c], scores[best])) best = c;
  }
  if (best == chosen_[static_cast<std::size_t>(letter)]) return false;
  Choose(letter, best);
  return true;
}

// Rank counts from 0, so 1 is the second best; a rank past the pool's end becomes the last. The
// move is made even when it lowers the score. The pool must not be empty, or size() - 1 wraps
// around.
void TemplateAscent::ChooseRanked(int letter, std::size_t rank) {
  const std::vector<SearchScore> scores = ScoreAll(letter);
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

std::vector<std::pair<int, int>> TemplateAscent::ConfusedPairs(std::size_t count) const {
  std::array<std::array<double, 26>, 26> mass{};
  for (std::size_t r = 0; r < training_.size(); ++r) {
    const double* d = &distance_[r * Letters];
    int nearest = 0;
    for (int t = 1; t < Letters; ++t) {
      if (d[t] < d[nearest]) nearest = t;
    }
    const int own = training_[r].Letter;
    if (nearest == own) continue;
    // Both directions share one cell: letter 2 read as 0 and letter 0 read as 2 both add to
    // mass[0][2].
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
  // Stable, so pairs of equal weight stay in letter order and the cut below gives the same pairs
  // on each run.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [&weight](const auto& x, const auto& y) { return weight(x) > weight(y); });
  if (pairs.size() > count) pairs.resize(count);
  return pairs;
}

bool TemplateAscent::PairMove(int a, int b, std::size_t top) {
  const std::size_t startA = chosen_[static_cast<std::size_t>(a)], startB = chosen_[static_cast<std::size_t>(b)];
  // Both lists are drawn up before anything moves, each with the other letter at its starting
  // candidate.
  const std::vector<std::size_t> listA = TopCandidates(a, top), listB = TopCandidates(b, top);
  SearchScore best = Current();
  std::size_t bestA = startA, bestB = startB;
  for (std::size_t candidateA : listA) {
    Choose(a, candidateA);
    for (std::size_t candidateB : listB) {
      Choose(b, candidateB);
      // Scored in full, because ScoreAll's margins cannot be compared once the other letter has
      // moved.
      const SearchScore tried = Current();
      if (Better(tried, best)) {
        best = tried;
        bestA = candidateA;
        bestB = candidateB;
      }
    }
  }
  // The loops leave the last combination tried in place; this puts back the best one, or the
  // starting pair if nothing beat it.
  Choose(a, bestA);
  Choose(b, bestB);
  return bestA != startA || bestB != startB;
}

std::vector<std::size_t> TemplateAscent::TopCandidates(int letter, std::size_t top) const {
  const std::vector<SearchScore> scores = ScoreAll(letter);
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
  // The current candidate is added when it ranks lower, so the result can hold top + 1 entries and
  // PairMove also tries moving just one of the two letters.
  if (std::find(order.begin(), order.end(), current) == order.end()) order.push_back(current);
  return order;
}

void TemplateAscent::Choose(int letter, std::size_t candidate) {
  chosen_[static_cast<std::size_t>(letter)] = candidate;
  Refresh(letter);
}

// Gives a candidate's own points in full, but for the other letters' points only the difference
// from the reading without this letter. Accuracy may thus be negative until ScoreAll adds its
// base.
SearchScore TemplateAscent::Evaluate(int letter, const Point7& phi, const std::vector<Others>& others,
                                     const std::vector<std::size_t>& own, const std::vector<ReachGroup>& groups) const {
  SearchScore score;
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
    // The first invariant's difference alone is never more than the full distance, so points
    // outside phi[0] plus or minus reach cannot be affected.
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
        // The sum only grows, so the remaining invariants cannot bring the point back within
        // range.
        if (dc > o.unchangedBeyond) {
          beyond = true;
          break;
        }
      }
      if (beyond) continue;
      const bool toLetter = dc < o.nearest || (dc == o.nearest && letter < o.nearestIndex);
      // Only a point the other 25 read right can be lost; one they misread stays wrong when this
      // letter takes it.
      if (toLetter && o.nearestIndex == point.letter) {
        score.accuracy -= point.weight;
        score.kind[static_cast<std::size_t>(point.kind)] -= point.weight;
      }
      // The candidate becomes the nearest wrong template, so the old margin is exchanged for the
      // new. With roots own 1, wrong 3 and candidate 2, it falls from 0.5 to 1/3.
      if (dc < o.nearestWrong) {
        score.margin +=
            point.weight * (RelativeMargin(o.ownRoot, std::sqrt(dc)) - RelativeMargin(o.ownRoot, o.wrongRoot));
      }
    }
  }
  return score;
}
