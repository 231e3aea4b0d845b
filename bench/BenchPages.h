// The benchmark set: the three samples and the pages rendered for the
// benchmarks (bench/pages/README.md), paths relative to the source folder.
#pragma once

#include <string>
#include <vector>

struct BenchPage {
  std::string Name;
  std::string Path;
};

inline const std::vector<BenchPage>& BenchPages() {
  static const std::vector<BenchPage> pages = {
      {"full-page", "samples/full-page.bmp"}, {"paragraph", "samples/paragraph.bmp"},
      {"word", "samples/word.bmp"},           {"para48", "bench/pages/para48.bmp"},
      {"para72", "bench/pages/para72.bmp"},   {"para96", "bench/pages/para96.bmp"},
      {"large", "bench/pages/large.bmp"},     {"dense", "bench/pages/dense.bmp"},
      {"alphabet72", "bench/pages/alphabet72.bmp"},
  };
  return pages;
}
