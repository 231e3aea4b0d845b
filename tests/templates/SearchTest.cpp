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

}  // namespace
