// Replays every seed of the Hu fuzz corpus (fuzz/corpus-hu) through the same
// check as hu_fuzzer, so the seeds run under the sanitizers on every CI
// build: the fast call stores what the plain Extended route stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/HuWindowCase.h"

namespace {

TEST(HuCorpus, EverySeedAgreesWithThePlainRoute) {
  const std::filesystem::path corpus = std::filesystem::path(ZERDALI_SOURCE_DIR) / "fuzz" / "corpus-hu";
  int files = 0;
  int fast = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HuWindowCase c = MakeHuWindowCase(bytes.data(), bytes.size());
    HuFastPathReport report;
    EXPECT_EQ(HuRouteDifference(c.Image, c.Window, report), "");
    ++files;
    if (report.FastPathTaken) ++fast;
  }
  EXPECT_GE(files, 5) << "the seed corpus is missing";
  EXPECT_GE(fast, 5) << "most seeds should reach the fast sums";
}

}  // namespace
