// Replays the seeds of each decoding path's fuzz target (fuzz/corpus-<path>)
// through the same decode the target runs, so a seed that once found a
// fault keeps being run by every build, not only under the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/DecodePath.h"

namespace {

TEST(DecodeCorpus, EverySeedDecodesOrSaysWhy) {
  struct Path {
    const char* Folder;
    ImageFormat Format;
  };
  const std::vector<Path> paths = {{"corpus-tiff", ImageFormat::Tiff}, {"corpus-png", ImageFormat::Png},
                                   {"corpus-jpeg", ImageFormat::Jpeg}, {"corpus-gif", ImageFormat::Gif},
                                   {"corpus-webp", ImageFormat::WebP}, {"corpus-jp2", ImageFormat::Jpeg2000},
                                   {"corpus-pnm", ImageFormat::Pnm}, {"corpus-pdf", ImageFormat::Pdf}};
  QuietImagingLibrary();
  int seeds = 0, pagesRead = 0;
  for (const Path& path : paths) {
    const std::filesystem::path folder = std::filesystem::path(ZERDALI_SOURCE_DIR) / "fuzz" / path.Folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::vector<std::string> outcomes = DecodeAs(path.Format, bytes.data(), bytes.size());
      ASSERT_FALSE(outcomes.empty());
      for (const std::string& outcome : outcomes) {
        // Each outcome is a page or one line of the reader's words.
        EXPECT_TRUE(outcome.rfind("page ", 0) == 0 || outcome.rfind("error: ", 0) == 0) << outcome;
        EXPECT_EQ(outcome.find('\n'), std::string::npos) << outcome;
        pagesRead += outcome.rfind("page ", 0) == 0 ? 1 : 0;
      }
      ++seeds;
    }
  }
  EXPECT_GE(seeds, 7);
  // The seeds are real files first: most of them must read.
  EXPECT_GE(pagesRead, seeds);
}

}  // namespace
