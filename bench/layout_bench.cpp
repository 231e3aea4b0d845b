// The refined reading's own stages per mark, from a paragraph to pages
// beyond the window's 2999 labels, in one run: the run labeling alone,
// and the labeling with the whole page stage (lines, joins, cuts, word
// gaps, every mark scored by the model). After the run, each page's median
// microseconds per mark and its ratio to the paragraph's.
//
//   layout_bench [--model FILE]     default: assets/model/faces.zmodel
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchArguments.h"
#include "core/Workspace.h"
#include "layout/PageLayout.h"
#include "imaging/PageLoad.h"
#include "reading/ReadPage.h"
#include "recognition/refined/ModelFile.h"
#include "segmentation/InkRuns.h"

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;

// A paragraph, a full page, the densest page the window reads, and a page
// of 3048 marks it refuses.
const std::vector<std::pair<std::string, std::string>> Pages = {
    {"paragraph", "samples/paragraph.bmp"},
    {"full-page", "samples/full-page.bmp"},
    {"dense-2902", "bench/pages/dense.bmp"},
    {"dense-3048", "tests/data/layout/dense.png"}};

std::unique_ptr<LetterModel> Model;
std::map<std::string, std::size_t> MarksOf;  // by page name

// The page as the reader prepares it, into WorkImage.
void LoadPage(const std::string& path) {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  PageFile(Source + "/" + path, false).Load(0, PageOptions{});
}

void SetPerMark(benchmark::State& state, std::size_t marks) {
  state.counters["marks"] = static_cast<double>(marks);
  // Seconds per mark, shown in microseconds by the console.
  state.counters["per_mark"] = benchmark::Counter(static_cast<double>(marks),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_Labeling(benchmark::State& state, std::string name, std::string path) {
  LoadPage(path);
  std::size_t marks = 0;
  for (auto _ : state) {
    const InkMarks labelled = LabelInkRuns(*Workspace.WorkImage);
    marks = labelled.MarkCount();
    benchmark::DoNotOptimize(labelled.Runs.data());
  }
  SetPerMark(state, marks);
  MarksOf[name] = marks;
}

void BM_PageStage(benchmark::State& state, std::string name, std::string path) {
  LoadPage(path);
  const LineMarkScorer score = ModelScorer(*Model);
  std::size_t marks = 0;
  for (auto _ : state) {
    const InkMarks labelled = LabelInkRuns(*Workspace.WorkImage);
    const PageLayout layout = LayOutPage(labelled, score);
    marks = labelled.MarkCount();
    benchmark::DoNotOptimize(layout.Lines.data());
  }
  SetPerMark(state, marks);
  MarksOf[name] = marks;
}

}  // namespace

int main(int argc, char** argv) {
  std::string modelPath = Source + "/assets/model/faces.zmodel";
  std::vector<char*> args;
  for (char* arg : WithDefaultRepetitions(argc, argv, 7)) {
    if (std::string(arg) == "--model") continue;
    args.push_back(arg);
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--model") modelPath = argv[i + 1];
  }
  std::erase_if(args, [&](char* arg) { return arg == modelPath.c_str() || std::string(arg) == modelPath; });
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  try {
    Model = std::make_unique<LetterModel>(LoadModelFile(modelPath));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "layout_bench: %s\n", error.what());
    return 1;
  }
  for (const auto& [name, path] : Pages) {
    benchmark::RegisterBenchmark(("Labeling/" + name).c_str(), BM_Labeling, name, path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PageStage/" + name).c_str(), BM_PageStage, name, path)->Unit(benchmark::kMillisecond);
  }
  CpuMedians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nmedian CPU per mark, and its ratio to the paragraph's:\n");
  for (const char* stage : {"Labeling", "PageStage"}) {
    const auto perMark = [&](const std::string& name) {
      return 1000.0 * reporter.Milliseconds(std::string(stage) + "/" + name) / static_cast<double>(MarksOf[name]);
    };
    for (const auto& [name, path] : Pages) {
      (void)path;
      std::printf("  %-10s %-11s %6zu marks  %8.2f us/mark  %.2fx\n", stage, name.c_str(), MarksOf[name], perMark(name),
                  perMark(name) / perMark("paragraph"));
    }
  }
  benchmark::Shutdown();
  return 0;
}
