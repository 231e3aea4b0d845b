// Replays the batch reader's fuzz seeds (fuzz/corpus-reader: one small page
// in each format it takes) through the function the fuzzer calls, so that
// they run under the sanitizers in every CI build. Every seed is the same
// crop of a word, so every page must read as the BMP seed does; the turned
// one takes in a piece of the next letter at its edge, and only has to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ReaderWholeRead.h"

namespace {

std::vector<std::string> ReadSeed(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadFileBytesWholly(bytes.data(), bytes.size());
}

TEST(ReaderCorpus, EverySeedReadsAsTheBmpSeed) {
  const std::filesystem::path source(ZERDALI_SOURCE_DIR);
  LoadTemplatesFrom(source / "assets" / "templates");
  QuietImagingLibrary();
  const std::filesystem::path corpus = source / "fuzz" / "corpus-reader";
  const std::vector<std::string> bmp = ReadSeed(corpus / "small-1bit.bmp");
  ASSERT_EQ(bmp.size(), 1u);
  ASSERT_EQ(bmp[0].rfind("error", 0), std::string::npos) << bmp[0];
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::vector<std::string> pages = ReadSeed(entry.path());
    ++seeds;
    const std::size_t expectedPages = name == "two-pages.tif" ? 2 : 1;
    ASSERT_EQ(pages.size(), expectedPages);
    for (const std::string& page : pages) {
      EXPECT_EQ(page.rfind("error", 0), std::string::npos) << page;
      if (name != "small-turned.jpg") {
        EXPECT_EQ(page, bmp[0]);
      }
    }
  }
  EXPECT_GE(seeds, 9);
}

}  // namespace
