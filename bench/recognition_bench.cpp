// The whole read (labeling to text: SegmentWorkImage + ClassifyComponents)
// of the full sample page and of the paragraph, LoadTemplates, and the
// memory floor ReadEveryPixelOnce on the same full page in the same run.
// Compare medians: read time per megapixel over the floor's, and the
// templates' load time against its 5 ms budget.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/MemoryFloor.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;

void LoadTemplatesFromAssets() {
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(Source + "/assets/templates");
  LoadTemplates();
  std::filesystem::current_path(start);
}

void LoadPage(const char* sample) {
  if (!Workspace.WorkImage) LoadTemplatesFromAssets();
  Workspace.WorkImage->LoadFromFile(Source + "/samples/" + sample + ".bmp");
}

void SetPixelsProcessed(benchmark::State& state) {
  const auto pixels = static_cast<std::int64_t>(Workspace.WorkImage->Width()) * Workspace.WorkImage->Height();
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["megapixels"] = static_cast<double>(pixels) / 1e6;
}

void BM_MemoryFloor_FullPage(benchmark::State& state) {
  LoadPage("full-page");
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryPixelOnce(*Workspace.WorkImage));
  SetPixelsProcessed(state);
}

void BM_WholeRead(benchmark::State& state, const char* sample) {
  LoadPage(sample);
  HeadlessProgress progress;
  for (auto _ : state) {
    SegmentWorkImage(progress);
    ClassifyComponents(progress);
    benchmark::DoNotOptimize(Workspace.ResultText.data());
  }
  state.counters["components"] = Workspace.LabelCount - 1;
  SetPixelsProcessed(state);
}

void BM_ClassifyOnly_FullPage(benchmark::State& state) {
  LoadPage("full-page");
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

}  // namespace

BENCHMARK(BM_MemoryFloor_FullPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRead, FullPage, "full-page")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRead, Paragraph, "paragraph")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifyOnly_FullPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTemplates)->Unit(benchmark::kMillisecond);
