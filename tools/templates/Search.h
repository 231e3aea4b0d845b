// The search for 26 template bitmaps under the reader's own rule (nearest
// template by the raw seven invariants): margin-based prototypes first,
// then coordinate ascent over each letter's candidate bitmaps.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/templates/Family.h"
#include "tools/templates/SearchPoints.h"

struct SearchOptions {
  int MaxSweeps = 30;
  int PrototypeEpochs = 300;
  // Each start is a set of prototypes: GLVQ from the class means with this
  // steepness (0: no GLVQ, the class means themselves). Starts end in
  // different local optima, several points apart on training; steepness 8
  // and 16 ended well below 4 on the even-size family. A start costs about
  // what a round does, and rounds from a good set gained more.
  std::vector<double> PrototypeSteepness = {4.0, 0.0};
  // More starts after those: each a set of 26 points (an earlier set's
  // invariants, say) whose nearest candidates begin an ascent.
  std::vector<std::array<Point7, 26>> ExtraStarts;
  // Then iterated local search from the best start: each round moves a few
  // random letters (2 to 4) to their second or third best candidate, runs
  // the ascent again and keeps the result when it reads more of training
  // right.
  // Fixed seed and round count, so the same inputs give the same choice.
  int LocalSearchRounds = 16;
  unsigned LocalSearchSeed = 11;
  // Rounds run in batches kicked from the same best set; each round has
  // its own seed, so the batch size, not the thread count, shapes the
  // result.
  int RoundsPerBatch = 2;
  // After every ascent, the PairCount most confused pairs of letters try
  // every combination of their PairCandidates best candidates (0: none).
  int PairCount = 8;
  int PairCandidates = 8;
  // A kind whose training accuracy falls below KindFloor costs
  // KindFloorPenalty times the shortfall times its weight (0: off).
  double KindFloor = 0;
  double KindFloorPenalty = 0;
  int Threads = 2;  // starts and rounds side by side; the result is the same
  std::function<void(const std::string&)> Log;  // may be empty
};

// A set's figures on training under the search's objective.
struct TrainingScore {
  double Objective = 0;                                  // what the search maximises
  double Accuracy = 0;                                   // weighted share of training right
  double MeanMargin = 0;                                 // weighted mean relative margin
  std::array<double, RendererKindCount> KindAccuracy{};  // each kind's share right
};

struct Choice : TrainingScore {
  std::array<std::size_t, 26> Candidate{};  // index into each letter's pool
  int Start = 0;
  int Sweeps = 0;
  int RoundsKept = 0;  // local-search rounds that improved on the best start
};

// SearchTemplates(training, pools, options)
// Every start: prototypes, the pool candidate nearest each, then sweeps of
// per-letter ascent (the candidate with the best objective with the other
// 25 fixed, ties to the larger margin, then to the current one) until a
// sweep changes nothing or MaxSweeps, then the pair moves. The start best
// on the objective (ties: margin, then the earlier start) is then the base
// of the local search rounds. Deterministic: fixed seeds, and threads only
// run independent work whose results are merged in a fixed order.
// pools[l] must not be empty.
Choice SearchTemplates(const std::vector<TrainingPoint>& training,
                       const std::array<std::vector<Candidate>, 26>& pools, const SearchOptions& options);

// ScoreTemplates(training, templates, options): a finished set on the
// search's own objective (options give the kind floor), for comparing sets.
TrainingScore ScoreTemplates(const std::vector<TrainingPoint>& training, const std::array<Point7, 26>& templates,
                             const SearchOptions& options);
