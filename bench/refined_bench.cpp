// The refined read against the exact read of the same full pages in one
// run: segmentation plus classification, the model loaded once before; and
// the model's load on its own. After the run, the medians and refined /
// exact per page.
//
//   refined_bench [--model FILE]     default: assets/model/faces.zmodel
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchArguments.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "recognition/refined/ModelFile.h"
#include "recognition/refined/RefinedClassifier.h"
#include "segmentation/Segmentation.h"

namespace {

// Times two ways of classifying the same segmented pages, and loading the model, then prints
// medians and ratios. The main function loads the shared Model before any benchmark runs, because
// BM_Refined dereferences it. The page benchmarks work through the global Workspace, each loading
// its page before the timed loop. CpuMedians carries the results to the final table, looked up by
// the names used at registration.
const std::string Source = ZERDALI_SOURCE_DIR;

// The 2000 x 2000 pages: running text, and the densest page of small marks.
const std::vector<std::pair<std::string, std::string>> FullPages = {
    {"full-page", "samples/full-page.bmp"}, {"dense", "bench/pages/dense.bmp"}};

std::unique_ptr<LetterModel> Model;

// A missing WorkImage is taken as a sign that the templates are not loaded yet, so the first page
// loads them and later pages reuse both.
void LoadPage(const std::string& path) {
  if (!Workspace.WorkImage) LoadTemplatesFrom(Source + "/assets/templates");
  Workspace.WorkImage->LoadFromFile(Source + "/" + path);
}

// Segmentation is repeated in each round, so its cost is in both this time and BM_Refined's, and
// the printed ratio compares whole reads rather than classifiers alone.
void BM_Exact(benchmark::State& state, std::string path) {
  LoadPage(path);
  HeadlessProgress progress;
  for (auto _ : state) {
    SegmentWorkImage(progress);
    ClassifyComponents(progress);
    benchmark::DoNotOptimize(Workspace.ResultText.data());
  }
  state.counters["components"] = Workspace.LabelCount - 1;
}

void BM_Refined(benchmark::State& state, std::string path) {
  LoadPage(path);
  HeadlessProgress progress;
  for (auto _ : state) {
    SegmentWorkImage(progress);
    ClassifyComponentsRefined(*Model, progress);
    benchmark::DoNotOptimize(Workspace.ResultText.data());
  }
  state.counters["components"] = Workspace.LabelCount - 1;
}

// What every run of the reader pays before its first page.
void BM_LoadModel(benchmark::State& state, std::string path) {
  // The model is local to the loop body, so freeing it is timed along with loading it.
  for (auto _ : state) {
    const LetterModel model = LoadModelFile(path);
    benchmark::DoNotOptimize(model.Weight.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string modelPath = Source + "/assets/model/faces.zmodel";
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The option and its value are withheld from the benchmark library, which would report them as
    // unrecognized. A trailing --model without a value is passed on and ends the program that way.
    if (std::string(argv[i]) == "--model" && i + 1 < argc) {
      modelPath = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  // The argument list holds raw pointers into these strings, so they must stay alive and unchanged
  // until Initialize has parsed them.
  std::string repetitions = "--benchmark_repetitions=7";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  // Added after the user's arguments, so these values win over the same flags given on the command
  // line.
  args.push_back(repetitions.data());
  args.push_back(interleaving.data());
  args.push_back(aggregates.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  try {
    // Loading here, outside any timing, makes an unreadable model end the program before a
    // benchmark starts.
    Model = std::make_unique<LetterModel>(LoadModelFile(modelPath));
  } catch (const ModelFileError& error) {
    std::fprintf(stderr, "refined_bench: %s\n", error.what());
    return 1;
  }
  for (const auto& [name, path] : FullPages) {
    benchmark::RegisterBenchmark(("Exact/" + name).c_str(), BM_Exact, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Refined/" + name).c_str(), BM_Refined, path)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("LoadModel", BM_LoadModel, modelPath)->Unit(benchmark::kMillisecond);
  CpuMedians collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\nModel: %zu faces, %d x %d grid, loads in %.3f ms. Median CPU time in ms (one thread, same run)\n",
              Model->Faces.size(), Model->GridSide, Model->GridSide, collector.Milliseconds("LoadModel"));
  std::printf("%-10s %10s %10s %8s\n", "page", "exact", "refined", "ratio");
  for (const auto& [name, path] : FullPages) {
    const double exact = collector.Milliseconds("Exact/" + name);
    const double refined = collector.Milliseconds("Refined/" + name);
    // A benchmark left out by a filter has the median -1, so the ratio is printed as 0 when there
    // is no exact time to divide by.
    std::printf("%-10s %10.3f %10.3f %7.2fx\n", name.c_str(), exact, refined, exact > 0 ? refined / exact : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
