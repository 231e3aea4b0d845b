// The template search's ascent over the candidate bitmaps: one letter at a
// time (and confused pairs together) moved to the candidate that reads the
// most of training right with the other 25 fixed. It is incremental: the
// squared distance of every training point to the 26 current templates is
// cached, so trying a candidate for letter L costs one distance per point.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "tools/templates/SearchObjective.h"

// The cached state of one ascent: the chosen candidates and every point's
// squared distance to each of them.
class TemplateAscent {
 public:
  TemplateAscent(const std::vector<TrainingPoint>& training, const std::array<std::vector<Candidate>, 26>& pools,
                 const SearchObjective& objective, const std::array<std::size_t, 26>& start);

  // One sweep over the letters; true when some letter changed.
  bool Sweep();

  SearchScore Current() const;

  const std::array<std::size_t, 26>& Chosen() const { return chosen_; }

  // Letter L moved to its candidate of the given rank (0: the best) with
  // the other 25 fixed: a small step away from an optimum.
  void ChooseRanked(int letter, std::size_t rank);

  // The pairs of letters the current set confuses most on training (weight
  // read as the other, both ways together), most confused first.
  std::vector<std::pair<int, int>> ConfusedPairs(std::size_t count) const;

  // Letters a and b moved together to the best combination of their top
  // candidates (each ranked with the other 25 fixed, the current one
  // always among them): one letter at a time, the ascent cannot move a
  // boundary that both letters of a confused pair must move for. Ties keep
  // the current pair. True when either letter changed.
  bool PairMove(int a, int b, std::size_t top);

 private:
  void Refresh(int letter);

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
  std::vector<SearchScore> ScoreAll(int letter) const;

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
                                       const std::vector<Others>& others) const;

  bool ImproveLetter(int letter);

  // The letter's `top` best candidates with the other 25 fixed, best
  // first, and the current one too if it is not among them.
  std::vector<std::size_t> TopCandidates(int letter, std::size_t top) const;

  void Choose(int letter, std::size_t candidate);

  // The score of a candidate for letter L, less the points of other
  // letters that the other 25 read right (ScoreAll adds those).
  SearchScore Evaluate(int letter, const Point7& phi, const std::vector<Others>& others,
                       const std::vector<std::size_t>& own, const std::vector<ReachGroup>& groups) const;

  const std::vector<TrainingPoint>& training_;
  const std::array<std::vector<Candidate>, 26>& pools_;
  const SearchObjective& objective_;
  std::array<std::size_t, 26> chosen_;
  std::vector<double> distance_;  // [point * 26 + letter], squared
};
