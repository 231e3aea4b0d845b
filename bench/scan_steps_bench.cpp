// The default reading's steps on a grey scan beside its clean 1-bit page,
// in one run of interleaved repetitions: decoding (with a fixed threshold),
// the choice of threshold in the black-and-white step
// (as the exact reading takes it and as the default reading evens it),
// turning the page straight, and the whole read (labeling and page stage
// too). Each step is the difference of two: the preparation with and
// without deskewing, say. After the run, each step's median milliseconds
// and the whole read's ratio to the clean page's.
//
//   scan_steps_bench [--model FILE] [PAGE...]
// Default page: tests/data/scans/blurred-scan.jpg. Given two pages (a grey
// scan and its clean page: bench/scans/make_scans.py writes NAME.jpg and
// NAME.clean.png), also the first's whole read over the second's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchArguments.h"
#include "core/Workspace.h"
#include "imaging/PageLoad.h"
#include "reading/ReadPage.h"
#include "recognition/refined/ModelFile.h"

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;
std::unique_ptr<LetterModel> Model;

PageOptions Options(bool evenLight, bool deskew) {
  PageOptions options;
  options.BlackAndWhite.EvenLight = evenLight;
  options.Deskew = deskew;
  options.InkPage = true;
  return options;
}

// What each benchmark runs on a page's file.
enum class Step { Decode, ExactBlackAndWhite, DefaultBlackAndWhite, DefaultPreparation, WholeRead };

void BM_Step(benchmark::State& state, std::string path, Step step) {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  PageRequest request;
  request.Model = Model.get();
  for (auto _ : state) {
    const PageFile file(path, false);
    switch (step) {
      case Step::Decode: {
        // A fixed level: decoding, the grey page and one threshold, nothing chosen.
        PageOptions level = Options(false, false);
        level.BlackAndWhite.Mode = BinarizeMode::Level;
        benchmark::DoNotOptimize(file.Load(0, level).Ink.get());
        break;
      }
      case Step::ExactBlackAndWhite: benchmark::DoNotOptimize(file.Load(0, Options(false, false)).Ink.get()); break;
      case Step::DefaultBlackAndWhite: benchmark::DoNotOptimize(file.Load(0, Options(true, false)).Ink.get()); break;
      case Step::DefaultPreparation: benchmark::DoNotOptimize(file.Load(0, Options(true, true)).Ink.get()); break;
      case Step::WholeRead: benchmark::DoNotOptimize(ReadPage(file, 0, request).Layout.Layout.Lines.data()); break;
    }
  }
}

const std::vector<std::pair<const char*, Step>> Steps = {{"decode", Step::Decode},
                                                         {"exact-black-and-white", Step::ExactBlackAndWhite},
                                                         {"default-black-and-white", Step::DefaultBlackAndWhite},
                                                         {"default-preparation", Step::DefaultPreparation},
                                                         {"whole-read", Step::WholeRead}};

}  // namespace

int main(int argc, char** argv) {
  std::string modelPath = Source + "/assets/model/faces.zmodel";
  std::vector<std::string> pages;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--model" && i + 1 < argc) {
      modelPath = argv[++i];
    } else if (i > 0 && arg.rfind("--", 0) != 0) {
      pages.push_back(arg);
    } else {
      args.push_back(argv[i]);
    }
  }
  if (pages.empty()) pages = {Source + "/tests/data/scans/blurred-scan.jpg"};
  std::vector<char*> withRepetitions = WithDefaultRepetitions(static_cast<int>(args.size()), args.data(), 7);
  int count = static_cast<int>(withRepetitions.size());
  benchmark::Initialize(&count, withRepetitions.data());
  if (benchmark::ReportUnrecognizedArguments(count, withRepetitions.data())) return 1;
  try {
    Model = std::make_unique<LetterModel>(LoadModelFile(modelPath));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scan_steps_bench: %s\n", error.what());
    return 1;
  }
  for (const std::string& page : pages) {
    const std::string name = page.substr(page.find_last_of('/') + 1);
    for (const auto& [step, which] : Steps) {
      benchmark::RegisterBenchmark((std::string(step) + "/" + name).c_str(), BM_Step, page, which)
          ->Unit(benchmark::kMillisecond);
    }
  }
  CpuMedians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nmedian CPU milliseconds per step (decode: with a fixed threshold; b&w: the choice beyond it):\n");
  for (const std::string& page : pages) {
    const std::string name = page.substr(page.find_last_of('/') + 1);
    const auto at = [&](const char* step) { return reporter.Milliseconds(std::string(step) + "/" + name); };
    std::printf("  %-28s decode %7.2f  exact b&w %7.2f  default b&w %7.2f  deskew %7.2f  page stage %7.2f  whole %7.2f\n",
                name.c_str(), at("decode"), at("exact-black-and-white") - at("decode"),
                at("default-black-and-white") - at("decode"),
                at("default-preparation") - at("default-black-and-white"),
                at("whole-read") - at("default-preparation"), at("whole-read"));
  }
  if (pages.size() == 2) {
    const auto whole = [&](const std::string& page) {
      return reporter.Milliseconds("whole-read/" + page.substr(page.find_last_of('/') + 1));
    };
    std::printf("  whole read, first page over second: %.2fx\n", whole(pages[0]) / whole(pages[1]));
  }
  benchmark::Shutdown();
  return 0;
}
