// The template search's course: every start (fitted prototypes, given
// sets) polished on its own, then rounds of local search from the best, in
// batches whose results merge in a fixed order whatever the thread count.
#include "tools/templates/Search.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <thread>

#include "tools/templates/LocalSearch.h"
#include "tools/templates/Prototypes.h"
#include "tools/templates/SearchObjective.h"
#include "tools/templates/TemplateAscent.h"

namespace {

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

}  // namespace

Choice SearchTemplates(const std::vector<TrainingPoint>& training,
                       const std::array<std::vector<Candidate>, 26>& pools, const SearchOptions& options) {
  const SearchObjective objective = MakeObjective(training, options);
  const auto log = [&options](const std::string& line) {
    if (options.Log) options.Log(line);
  };
  const auto describe = [](const SearchScore& score) {
    return std::to_string(score.objective) + " (accuracy " + std::to_string(score.accuracy) + ")";
  };

  // Every start on its own: prototypes, the nearest candidates, the polish.
  const std::size_t fitted = options.PrototypeSteepness.size();
  std::vector<AscentOptimum> starts(fitted + options.ExtraStarts.size());
  RunJobs(starts.size(), options.Threads, [&](std::size_t s) {
    const auto prototypes = s < fitted ? FitPrototypes(training, options.PrototypeSteepness[s], options.PrototypeEpochs)
                                       : options.ExtraStarts[s - fitted];
    TemplateAscent ascent(training, pools, objective, NearestCandidates(prototypes, pools));
    starts[s] = Polish(ascent, options);
  });
  Choice best;
  SearchScore bestScore;
  bestScore.objective = -std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const std::string from = s < fitted ? "steepness " + std::to_string(options.PrototypeSteepness[s])
                                        : "given set " + std::to_string(s - fitted);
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
    std::vector<AscentOptimum> tried(static_cast<std::size_t>(count));
    const std::array<std::size_t, 26> base = best.Candidate;
    RunJobs(tried.size(), options.Threads, [&](std::size_t i) {
      std::mt19937_64 random = RoundGenerator(options.LocalSearchSeed, first + static_cast<int>(i));
      TemplateAscent ascent(training, pools, objective, base);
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
  const SearchObjective objective = MakeObjective(training, options);
  const TemplateAscent ascent(training, pools, objective, std::array<std::size_t, 26>{});
  return objective.Figures(ascent.Current());
}
