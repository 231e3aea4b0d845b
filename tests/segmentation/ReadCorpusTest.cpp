// Replays the whole-read fuzz seeds (fuzz/corpus-read) through the same
// function the fuzzer calls, so that they run under the sanitizers in every
// CI build. Seeds with a known reading are checked against it; every seed
// must at least end in a text or in one of the read's own errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/WholeRead.h"

namespace {

struct Expected {
  std::string Error;
  std::string Text;
};

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(ReadCorpus, EverySeedReadsToTextOrToAnErrorOfItsOwn) {
  const std::filesystem::path source(ZERDALI_SOURCE_DIR);
  LoadTemplatesFrom(source / "assets" / "templates");
  // The word seeds are samples/word.bmp in other encodings, so they read as
  // the sample does; the other texts are what the committed templates read.
  const std::string word = ReadFirstLine(source / "samples" / "word.txt");
  const std::map<std::string, Expected> known = {
      {"blank.bmp", {"Division by zero", ""}},
      // One eight-connected shape that the labeling's merge rule leaves in
      // two components: two letters, no space between them.
      {"split-shape.bmp", {"", "BA"}},
      {"word-1bit.bmp", {"", word}},
      {"word-rle8.bmp", {"", word}},
      // The top-left corner of the paragraph sample: K and V fall outside.
      {"paragraph-corner-1bit.bmp", {"", "TGC QUIC JUMFS O"}},
  };
  int seeds = 0;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "fuzz" / "corpus-read")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const WholeReadOutcome outcome = ReadBytesWholly(bytes.data(), bytes.size());
    ++seeds;
    EXPECT_NE(outcome.Error.empty(), outcome.Text.empty()) << "a read ends in a text or an error, not both";
    const auto found = known.find(name);
    if (found == known.end()) continue;
    ++checked;
    EXPECT_EQ(outcome.Error, found->second.Error);
    EXPECT_EQ(outcome.Text, found->second.Text);
  }
  EXPECT_EQ(checked, static_cast<int>(known.size())) << "a seed with a known reading is missing";
  EXPECT_GE(seeds, 6);
}

}  // namespace
