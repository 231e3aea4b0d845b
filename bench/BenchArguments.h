// What the benchmark programs with their own main share: medians of
// interleaved repetitions by default, and a reporter that keeps them.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The command line with N interleaved repetitions added, unless it names
// its own number of repetitions.
inline std::vector<char*> WithDefaultRepetitions(int argc, char** argv, int repetitions) {
  static std::string count;
  static std::string interleaving = "--benchmark_enable_random_interleaving=true";
  count = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::vector<char*> args(argv, argv + argc);
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!given) {
    args.push_back(count.data());
    args.push_back(interleaving.data());
  }
  return args;
}

// Prints as the console does and keeps each benchmark's median CPU time
// (a single run's time when there are no repetitions).
class CpuMedians : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str()))) {
        medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Milliseconds(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? -1.0 : found->second;
  }

 private:
  std::map<std::string, double> medians_;
};
