// zerdali.read(path) from Python against the reader's own work for one file
// (ReadOneFile with --json: load, read, the JSON line), page by page, in one
// run of one process. The module's time holds the call from Python, the
// lock, the GIL hand-over and building the result's Python objects; the
// table after the run gives the median of each and their ratio.
//
//   python_bench     7 interleaved repetitions, medians, single thread
//
// The module links its own copy of the libraries, so its workspace is not
// the one this program's reader side uses.
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchArguments.h"
#include "bench/BenchPages.h"
#include "reader/FileReading.h"
#include "recognition/Recognition.h"

namespace py = pybind11;

namespace {

const std::string Source = ZERDALI_SOURCE_DIR;

void BM_Reader(benchmark::State& state, const BenchPage& page) {
  ReaderOptions options;
  options.Format = OutputFormat::Json;
  const std::string path = Source + "/" + page.Path;
  for (auto _ : state) {
    const FileOutcome outcome = ReadOneFile(options, 0, path);
    if (outcome.Failed) state.SkipWithError(outcome.Err.c_str());
    benchmark::DoNotOptimize(outcome.Out.data());
  }
}

// Handles, not objects: the registered benchmarks outlive the interpreter.
void BM_Module(benchmark::State& state, const BenchPage& page, py::handle read, py::handle templates) {
  const py::str path(Source + "/" + page.Path);
  for (auto _ : state) {
    const py::object result = read(path, py::arg("templates") = templates);
    benchmark::DoNotOptimize(result.ptr());
  }
}


void PrintSummary(const CpuMedians& collector) {
  std::printf("\nMedian CPU time per page in ms; ratio = module / reader (same run)\n");
  std::printf("%-10s %9s %9s %7s\n", "page", "reader", "module", "ratio");
  for (const BenchPage& page : BenchPages()) {
    const double reader = collector.Milliseconds("Page/" + page.Name + "/reader");
    const double module = collector.Milliseconds("Page/" + page.Name + "/module");
    if (reader <= 0 || module < 0) continue;
    std::printf("%-10s %9.3f %9.3f %6.3fx\n", page.Name.c_str(), reader, module, module / reader);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const py::scoped_interpreter python;
  py::module_::import("sys").attr("path").attr("insert")(0, ZERDALI_PYTHON_DIR);
  const py::module_ zerdali = py::module_::import("zerdali");
  const py::object templates = zerdali.attr("Templates")(Source + "/assets/templates");
  const py::object read = zerdali.attr("read");
  LoadTemplatesFrom(Source + "/assets/templates");

  for (const BenchPage& page : BenchPages()) {
    benchmark::RegisterBenchmark(("Page/" + page.Name + "/reader").c_str(), BM_Reader, page)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Page/" + page.Name + "/module").c_str(), BM_Module, page, py::handle(read), py::handle(templates))
        ->Unit(benchmark::kMillisecond);
  }
  std::vector<char*> args = WithDefaultRepetitions(argc, argv, 7);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  CpuMedians collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintSummary(collector);
  benchmark::Shutdown();
  return 0;
}
