// The search on small made-up problems whose best answer is known: the
// incremental ascent must find it.
#include <gtest/gtest.h>

#include <random>

#include "tools/templates/Search.h"

namespace {

// Letter l's training points lie on phi1 around l (+-0.2, two points).
// Each pool offers a decoy at l + 0.6 first (nearer to the next letter's
// points than its own) and the right answer l second, so a start from the
// decoys reads badly and only the ascent can fix it.
struct LinePuzzle {
  std::vector<TrainingPoint> training;
  std::array<std::vector<Candidate>, 26> pools;
};

LinePuzzle MakeLinePuzzle() {
  LinePuzzle puzzle;
  for (int l = 0; l < 26; ++l) {
    for (double offset : {-0.2, 0.2}) {
      TrainingPoint point;
      point.Phi[0] = l + offset;
      point.Letter = l;
      point.Weight = 1.0 / 52;
      puzzle.training.push_back(point);
    }
    Candidate decoy, right;
    decoy.Phi[0] = l + 0.6;
    decoy.Source = 0;
    right.Phi[0] = l;
    right.Source = 1;
    puzzle.pools[static_cast<std::size_t>(l)] = {decoy, right};
  }
  return puzzle;
}

TEST(Search, AscentLeavesADecoyStartForTheRightCandidates) {
  const LinePuzzle puzzle = MakeLinePuzzle();
  SearchOptions options;
  options.PrototypeSteepness = {0.0};
  const Choice choice = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_DOUBLE_EQ(choice.Accuracy, 1.0);
  for (std::size_t l = 0; l < 26; ++l) EXPECT_EQ(choice.Candidate[l], 1u) << static_cast<char>('A' + l);
  EXPECT_GT(choice.MeanMargin, 0.0);
  EXPECT_GE(choice.Sweeps, 1);
}

TEST(Search, EqualAccuracyGoesToTheLargerMargin) {
  // K's pool offers three candidates that all read every point right; the
  // search starts at 9.7 (nearest the origin, where the made-up points'
  // moments put every prototype), and only the margin can move it to the
  // middle of K's points, 10.0, which is also farthest from J's and L's.
  LinePuzzle puzzle = MakeLinePuzzle();
  Candidate high, low, middle;
  high.Phi[0] = 10.3;
  low.Phi[0] = 9.7;
  middle.Phi[0] = 10.0;
  puzzle.pools[10] = {high, low, middle};
  SearchOptions options;
  options.PrototypeSteepness = {0.0};
  const Choice choice = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_DOUBLE_EQ(choice.Accuracy, 1.0);
  EXPECT_EQ(choice.Candidate[10], 2u);
}

// Letters as overlapping clouds in two invariants, each pool many random
// shapes near its cloud: the ascent stops in a local optimum that moving a
// few letters at once can leave.
LinePuzzle MakeCloudPuzzle() {
  LinePuzzle puzzle;
  std::mt19937_64 random(5);
  const auto uniform = [&random](double low, double high) {
    return low + (high - low) * static_cast<double>(random() >> 11) / static_cast<double>(1ULL << 53);
  };
  for (int l = 0; l < 26; ++l) {
    const double x = (l % 6) * 0.5, y = (l / 6) * 0.5;
    for (int k = 0; k < 12; ++k) {
      TrainingPoint point;
      point.Phi[0] = x + uniform(-0.5, 0.5);
      point.Phi[1] = y + uniform(-0.5, 0.5);
      point.Letter = l;
      point.Weight = 1.0 / (26 * 12);
      puzzle.training.push_back(point);
    }
    for (std::size_t c = 0; c < 40; ++c) {
      Candidate candidate;
      candidate.Phi[0] = x + uniform(-0.8, 0.8);
      candidate.Phi[1] = y + uniform(-0.8, 0.8);
      candidate.Source = c;
      puzzle.pools[static_cast<std::size_t>(l)].push_back(candidate);
    }
  }
  return puzzle;
}

TEST(Search, LocalSearchRoundsImproveOnTheAscentAndRepeatExactly) {
  const LinePuzzle puzzle = MakeCloudPuzzle();
  SearchOptions plain;
  plain.PrototypeSteepness = {0.0};
  plain.LocalSearchRounds = 0;
  plain.PairCount = 0;  // the rounds alone
  SearchOptions iterated = plain;
  iterated.LocalSearchRounds = 40;
  const Choice ascent = SearchTemplates(puzzle.training, puzzle.pools, plain);
  const Choice first = SearchTemplates(puzzle.training, puzzle.pools, iterated);
  const Choice again = SearchTemplates(puzzle.training, puzzle.pools, iterated);
  EXPECT_EQ(ascent.RoundsKept, 0);
  EXPECT_GT(first.RoundsKept, 0);
  EXPECT_GT(first.Accuracy, ascent.Accuracy + 1e-9);
  EXPECT_EQ(first.Candidate, again.Candidate);
  EXPECT_EQ(first.Accuracy, again.Accuracy);
}

TEST(Search, ThreadsDoNotChangeTheChoice) {
  const LinePuzzle puzzle = MakeCloudPuzzle();
  SearchOptions options;
  options.PrototypeSteepness = {0.0, 4.0, 2.0};
  options.LocalSearchRounds = 7;
  options.PairCount = 3;
  options.Threads = 1;
  const Choice alone = SearchTemplates(puzzle.training, puzzle.pools, options);
  options.Threads = 2;
  const Choice sideBySide = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(alone.Candidate, sideBySide.Candidate);
  EXPECT_EQ(alone.Accuracy, sideBySide.Accuracy);
  EXPECT_EQ(alone.MeanMargin, sideBySide.MeanMargin);
  EXPECT_EQ(alone.RoundsKept, sideBySide.RoundsKept);
}

TEST(Search, AGivenStartSetIsNeverLeftForAWorseOne) {
  // The optimum of a long search, given back as the only start of a short
  // one, comes back unchanged: the ascent only ever takes improvements.
  const LinePuzzle puzzle = MakeCloudPuzzle();
  SearchOptions options;
  options.PrototypeSteepness = {0.0};
  options.LocalSearchRounds = 20;
  options.Threads = 1;
  const Choice found = SearchTemplates(puzzle.training, puzzle.pools, options);
  std::array<Point7, 26> given{};
  for (std::size_t l = 0; l < 26; ++l) given[l] = puzzle.pools[l][found.Candidate[l]].Phi;
  options.PrototypeSteepness.clear();
  options.ExtraStarts = {given};
  options.LocalSearchRounds = 0;
  const Choice again = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(again.Candidate, found.Candidate);
  EXPECT_EQ(again.Accuracy, found.Accuracy);
  EXPECT_EQ(again.Start, 0);
}

// Letters far apart on phi1, one candidate each, except A and B: their
// points sit at -1 and +1 and each starts at a candidate (the one nearest
// the origin) inside the other's points; a few stray points of each on the
// far side keep the start's choice. Moving A or B alone loses those and
// gains nothing, moving both gains most of the two letters.
LinePuzzle MakeSwappedPairPuzzle() {
  LinePuzzle puzzle;
  const auto add = [&puzzle](int letter, double phi1, int copies) {
    for (int k = 0; k < copies; ++k) {
      TrainingPoint point;
      point.Phi[0] = phi1;
      point.Letter = letter;
      point.Weight = 1.0 / 58;
      puzzle.training.push_back(point);
    }
  };
  const auto candidates = [&puzzle](int letter, std::vector<double> phi1) {
    for (std::size_t c = 0; c < phi1.size(); ++c) {
      Candidate candidate;
      candidate.Phi[0] = phi1[c];
      candidate.Source = c;
      puzzle.pools[static_cast<std::size_t>(letter)].push_back(candidate);
    }
  };
  add(0, -1.0, 4);
  add(0, 1.2, 1);
  add(1, 1.0, 4);
  add(1, -1.2, 1);
  candidates(0, {0.95, -1.1});
  candidates(1, {-0.95, 1.1});
  add(2, 0.0, 2);
  candidates(2, {0.0});
  for (int l = 3; l < 26; ++l) {
    add(l, 10.0 + l, 2);
    candidates(l, {10.0 + l});
  }
  return puzzle;
}

TEST(Search, PairMovesLeaveAnOptimumOfSingleMoves) {
  const LinePuzzle puzzle = MakeSwappedPairPuzzle();
  SearchOptions options;
  options.PrototypeSteepness = {0.0};
  options.LocalSearchRounds = 0;
  options.PairCount = 0;
  const Choice single = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(single.Candidate[0], 0u);
  EXPECT_EQ(single.Candidate[1], 0u);
  options.PairCount = 1;
  const Choice paired = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(paired.Candidate[0], 1u);
  EXPECT_EQ(paired.Candidate[1], 1u);
  EXPECT_NEAR(single.Accuracy, 50.0 / 58, 1e-12);  // A's and B's stray points only
  EXPECT_NEAR(paired.Accuracy, 56.0 / 58, 1e-12);  // all but the strays
}

// Letter A's points: kind 0 at phi1 0, kind 1 at 0.8. Candidate 0 (at 0)
// reads all of kind 0 right but loses A's kind-1 point to B's template at
// 1.0; candidate 1 (at 0.75) wins that point and loses B's heavier kind-0
// point at 0.6. The plain accuracy prefers candidate 0, a floor on each
// kind's own accuracy candidate 1 (kind 0 stays above the floor).
// Weights: kind 0 sums to 1.0, kind 1 to 0.4.
LinePuzzle MakeKindPuzzle() {
  LinePuzzle puzzle;
  const auto add = [&puzzle](int letter, double phi1, int kind, double weight) {
    TrainingPoint point;
    point.Phi[0] = phi1;
    point.Letter = letter;
    point.Kind = kind;
    point.Weight = weight;
    puzzle.training.push_back(point);
  };
  add(0, 0.0, 0, 0.1);
  add(0, 0.8, 1, 0.2);
  add(1, 1.0, 0, 0.1);
  add(1, 0.6, 0, 0.3);
  Candidate at0, at075, at1;
  at0.Phi[0] = 0.0;
  at075.Phi[0] = 0.75;
  at075.Source = 1;
  at1.Phi[0] = 1.0;
  puzzle.pools[0] = {at0, at075};
  puzzle.pools[1] = {at1};
  for (int l = 2; l < 26; ++l) {
    add(l, 10.0 + l, 0, 0.5 / 24);
    add(l, 10.0 + l, 1, 0.2 / 24);
    Candidate far;
    far.Phi[0] = 10.0 + l;
    puzzle.pools[static_cast<std::size_t>(l)] = {far};
  }
  return puzzle;
}

TEST(Search, AKindFloorTradesAccuracyForTheWeakKind) {
  const LinePuzzle puzzle = MakeKindPuzzle();
  SearchOptions options;
  options.PrototypeSteepness = {0.0};
  options.LocalSearchRounds = 0;
  const Choice plain = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(plain.Candidate[0], 0u);
  EXPECT_NEAR(plain.Accuracy, 1.2, 1e-12);
  EXPECT_NEAR(plain.KindAccuracy[0], 1.0, 1e-12);
  EXPECT_NEAR(plain.KindAccuracy[1], 0.5, 1e-12);
  options.KindFloor = 0.6;
  options.KindFloorPenalty = 5.0;
  const Choice floored = SearchTemplates(puzzle.training, puzzle.pools, options);
  EXPECT_EQ(floored.Candidate[0], 1u);
  EXPECT_NEAR(floored.Accuracy, 1.1, 1e-12);
  EXPECT_NEAR(floored.KindAccuracy[0], 0.7, 1e-12);
  EXPECT_NEAR(floored.KindAccuracy[1], 1.0, 1e-12);
  EXPECT_NEAR(floored.Objective, floored.Accuracy, 1e-12);  // above the floor: no penalty

  // A finished set scored alone gives the figures the search reported.
  std::array<Point7, 26> templates{};
  for (std::size_t l = 0; l < 26; ++l) templates[l] = puzzle.pools[l][plain.Candidate[l]].Phi;
  const TrainingScore scored = ScoreTemplates(puzzle.training, templates, options);
  EXPECT_NEAR(scored.Accuracy, plain.Accuracy, 1e-12);
  EXPECT_NEAR(scored.Objective, 1.2 - 5.0 * (0.6 - 0.5) * 0.4, 1e-12);
}

}  // namespace
