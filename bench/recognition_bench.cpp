// The whole read (SegmentWorkImage + ClassifyComponents), the segmentation
// alone and LoadFromFile on every page of the benchmark set, each next to
// the same job done with OpenCV (when it is installed), in one run. Every
// round goes as a user's run does: the page is loaded from its file, then
// read, so a stage starts with the caches the other stages leave and never
// with the same page warm from its previous round; only the stage named is
// timed. After the run a table gives per page the medians of wall and CPU
// time and our time over the peer's.
// Also: LoadTemplates, the classification alone and the memory floor.
//
//   recognition_bench                      15 interleaved repetitions, medians
//   recognition_bench --benchmark_filter=Read/   one stage only
// Ratios below 1 mean we are faster. Single thread on both sides. On a busy
// machine compare ratios from one run, not times from different runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchArguments.h"
#include "bench/BenchPages.h"
#include "bench/MemoryFloor.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"

#ifdef ZERDALI_OPENCV_PEER
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

#include "bench/OpenCvPeer.h"
#endif

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;

void LoadTemplatesFromAssets() { LoadTemplatesFrom(Source + "/assets/templates"); }

void LoadPage(const BenchPage& page) {
  if (!Workspace.WorkImage) LoadTemplatesFromAssets();
  Workspace.WorkImage->LoadFromFile(Source + "/" + page.Path);
}

void SetPixelsProcessed(benchmark::State& state) {
  const auto pixels = static_cast<std::int64_t>(Workspace.WorkImage->Width()) * Workspace.WorkImage->Height();
  state.SetItemsProcessed(state.iterations() * pixels);
}

std::map<std::string, int> ComponentsByPage;

void BM_ReadOurs(benchmark::State& state, BenchPage page) {
  HeadlessProgress progress;
  for (auto _ : state) {
    state.PauseTiming();
    LoadPage(page);
    state.ResumeTiming();
    SegmentWorkImage(progress);
    ClassifyComponents(progress);
    benchmark::DoNotOptimize(Workspace.ResultText.data());
  }
  ComponentsByPage[page.Name] = Workspace.LabelCount - 1;
  state.counters["components"] = Workspace.LabelCount - 1;
  SetPixelsProcessed(state);
}

void BM_SegmentOurs(benchmark::State& state, BenchPage page) {
  HeadlessProgress progress;
  for (auto _ : state) {
    state.PauseTiming();
    LoadPage(page);
    state.ResumeTiming();
    SegmentWorkImage(progress);
    benchmark::DoNotOptimize(Workspace.BoxTable[1]);
  }
  SetPixelsProcessed(state);
}

// The page is loaded into the workspace's image, as a run does, and read
// after each load (untimed) so that the next load meets the caches a read
// leaves.
void BM_LoadOurs(benchmark::State& state, BenchPage page) {
  LoadPage(page);
  const std::string path = Source + "/" + page.Path;
  HeadlessProgress progress;
  for (auto _ : state) {
    Workspace.WorkImage->LoadFromFile(path);
    benchmark::DoNotOptimize(Workspace.WorkImage->Row(0));
    state.PauseTiming();
    SegmentWorkImage(progress);
    ClassifyComponents(progress);
    state.ResumeTiming();
  }
}

#ifdef ZERDALI_OPENCV_PEER
const PeerTemplates& PeerTemplateSet() {
  static const PeerTemplates templates = LoadPeerTemplates(Source + "/assets/templates");
  return templates;
}

cv::Mat LoadPeerPage(const BenchPage& page) { return cv::imread(Source + "/" + page.Path, cv::IMREAD_COLOR); }

void BM_ReadOpenCv(benchmark::State& state, BenchPage page) {
  const PeerTemplates& templates = PeerTemplateSet();
  PeerWorkspace work;
  cv::Mat image;
  for (auto _ : state) {
    state.PauseTiming();
    image = LoadPeerPage(page);
    state.ResumeTiming();
    PeerRead(image, templates, work);
    benchmark::DoNotOptimize(work.Text.data());
  }
}

void BM_SegmentOpenCv(benchmark::State& state, BenchPage page) {
  PeerWorkspace work;
  cv::Mat image;
  for (auto _ : state) {
    state.PauseTiming();
    image = LoadPeerPage(page);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PeerSegment(image, work));
  }
}

void BM_LoadOpenCv(benchmark::State& state, BenchPage page) {
  const PeerTemplates& templates = PeerTemplateSet();
  PeerWorkspace work;
  cv::Mat image;
  for (auto _ : state) {
    image = LoadPeerPage(page);
    benchmark::DoNotOptimize(image.data);
    state.PauseTiming();
    PeerRead(image, templates, work);
    state.ResumeTiming();
  }
}
#endif

void BM_MemoryFloor_FullPage(benchmark::State& state) {
  LoadPage(BenchPages().front());
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryPixelOnce(*Workspace.WorkImage));
  SetPixelsProcessed(state);
}

void BM_ClassifyOnly_FullPage(benchmark::State& state) {
  LoadPage(BenchPages().front());
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  for (auto _ : state) {
    ClassifyComponents(progress);
    benchmark::DoNotOptimize(Workspace.ResultText.data());
  }
  SetPixelsProcessed(state);
}

void BM_LoadTemplates(benchmark::State& state) {
  for (auto _ : state) LoadTemplatesFromAssets();
}

// Timed seconds per repetition of a page benchmark: short, because the
// untimed load or read of each round costs as much again, and many short
// interleaved repetitions spread a busy machine's noise over both sides.
constexpr double RoundSeconds = 0.05;

void RegisterPageBenchmarks() {
  using Function = void (*)(benchmark::State&, BenchPage);
  struct Stage {
    const char* Name;
    Function Ours;
    Function Peer;
  };
#ifdef ZERDALI_OPENCV_PEER
  const Stage stages[] = {{"Read", BM_ReadOurs, BM_ReadOpenCv},
                          {"Segment", BM_SegmentOurs, BM_SegmentOpenCv},
                          {"Load", BM_LoadOurs, BM_LoadOpenCv}};
#else
  const Stage stages[] = {{"Read", BM_ReadOurs, nullptr}, {"Segment", BM_SegmentOurs, nullptr},
                          {"Load", BM_LoadOurs, nullptr}};
#endif
  for (const BenchPage& page : BenchPages()) {
    for (const Stage& stage : stages) {
      const std::string name = std::string(stage.Name) + "/" + page.Name;
      benchmark::RegisterBenchmark((name + "/ours").c_str(), stage.Ours, page)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(RoundSeconds);
      if (stage.Peer != nullptr)
        benchmark::RegisterBenchmark((name + "/opencv").c_str(), stage.Peer, page)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(RoundSeconds);
    }
  }
  benchmark::RegisterBenchmark("MemoryFloor/full-page", BM_MemoryFloor_FullPage)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ClassifyOnly/full-page", BM_ClassifyOnly_FullPage)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadTemplates", BM_LoadTemplates)->Unit(benchmark::kMillisecond);
}

// Console output as usual, and each benchmark's median wall and CPU times (or
// its only run's) kept for the tables printed after the run. Wall time is
// what a user waits; CPU time leaves out what other processes took of the
// core on a shared machine. Both sides run on one thread.
enum class Clock { Wall, Cpu };

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;  // as registered, without the min_time suffix
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !fromMedian_[name])) {
        wall_[name] = run.GetAdjustedRealTime();
        cpu_[name] = run.GetAdjustedCPUTime();
        fromMedian_[name] = median;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Milliseconds, or a negative value when the benchmark did not run.
  double Milliseconds(const std::string& name, Clock clock) const {
    const auto& medians = clock == Clock::Wall ? wall_ : cpu_;
    const auto found = medians.find(name);
    return found == medians.end() ? -1.0 : found->second;
  }

 private:
  std::map<std::string, double> wall_;
  std::map<std::string, double> cpu_;
  std::map<std::string, bool> fromMedian_;
};

void PrintRatioCell(double ours, double peer) {
  if (ours < 0 || peer <= 0) {
    std::printf(" %8s %8s %6s |", ours < 0 ? "-" : "", "-", "-");
    return;
  }
  std::printf(" %8.3f %8.3f %5.2fx |", ours, peer, ours / peer);
}

void PrintSummary(const MedianCollector& collector, Clock clock) {
  std::printf("\nMedian %s time in ms; ratio = ours / OpenCV (single thread, same run)\n",
              clock == Clock::Wall ? "wall" : "CPU");
  std::printf("%-10s %6s | %26s | %26s | %26s |\n", "page", "comps", "read: ours  opencv  ratio",
              "segment: ours opencv ratio", "load: ours  imread  ratio");
  for (const BenchPage& page : BenchPages()) {
    const auto components = ComponentsByPage.find(page.Name);
    std::printf("%-10s %6d |", page.Name.c_str(), components == ComponentsByPage.end() ? -1 : components->second);
    for (const char* stage : {"Read", "Segment", "Load"}) {
      const std::string base = std::string(stage) + "/" + page.Name;
      PrintRatioCell(collector.Milliseconds(base + "/ours", clock), collector.Milliseconds(base + "/opencv", clock));
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef ZERDALI_OPENCV_PEER
  cv::setNumThreads(1);  // the peer runs on this thread only, as we do
#endif
  // Medians of interleaved repetitions unless the command line says otherwise.
  std::vector<char*> args = WithDefaultRepetitions(argc, argv, 15);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RegisterPageBenchmarks();
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintSummary(collector, Clock::Wall);
  PrintSummary(collector, Clock::Cpu);
  benchmark::Shutdown();
  return 0;
}
