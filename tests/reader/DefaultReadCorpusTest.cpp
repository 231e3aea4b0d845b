// Replays the default reading's fuzz seeds (fuzz/corpus-default) through the
// function the fuzzer calls, so that they run under the sanitizers in every
// CI build, and holds each to the text its page shows: each seed takes one
// road of the page stage (a touching pair cut, a broken letter joined and a
// speck dropped, letters that are not capitals rejected, a grey scan, a
// 24-bit BMP, the pages of a TIFF).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/DefaultRead.h"
#include "recognition/refined/ModelFile.h"

namespace {

struct Seed {
  const char* name;
  std::vector<std::string> texts;  // per page, as the page shows it
  const char* stageChange;         // what the JSON must show the stage did, or ""
};

TEST(DefaultReadCorpus, EverySeedReadsAsItsPageShows) {
  const std::filesystem::path source(ZERDALI_SOURCE_DIR);
  const LetterModel model = LoadModelFile((source / "assets" / "model" / "faces.zmodel").string());
  QuietImagingLibrary();
  // "Hello" in mixed case reads as printed; no mark is rejected.
  const std::vector<Seed> seeds = {
      {"broken-word.bmp", {"ZERDALI"}, "\"joins\":[{"},
      {"cut-pair.bmp", {"UVWXYZA"}, "\"cuts\":[{"},
      {"not-capitals.png", {"Hello WORLD"}, "\"rejected\":[]"},
      // The grey scan's letters touched at the most common ink level's
      // midway; the ink's median parts them before the page stage.
      {"serif-scan.jpg", {"ZEBRAS VEXINGLY"}, "\"binarize\":\"ink-midway\""},
      {"ze-24bit.bmp", {"ZE"}, ""},
      {"two-pages.tif", {"ZERDALI", "UVWXYZA"}, ""},
  };
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "fuzz" / "corpus-default")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, seeds.size()) << "a seed without its row";
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    std::ifstream in(source / "fuzz" / "corpus-default" / seed.name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::vector<DefaultPageOutcome> pages = ReadBytesTheDefaultWay(bytes.data(), bytes.size(), model);
    ASSERT_EQ(pages.size(), seed.texts.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page].Error, "");
      EXPECT_EQ(pages[page].Text, seed.texts[page]);
    }
    EXPECT_NE(pages[0].Json.find(seed.stageChange), std::string::npos) << pages[0].Json;
  }
}

}  // namespace
