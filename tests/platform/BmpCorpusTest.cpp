// Replays every file of the fuzz seed corpus through DecodeBmp, so the
// corpus runs under the sanitizers on every CI build: each file either
// decodes to width x height pixels or fails with a BmpError, nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/BmpDecoder.h"

namespace {

TEST(BmpCorpus, EverySeedDecodesOrFailsCleanly) {
  const std::filesystem::path corpus = std::filesystem::path(ZERDALI_SOURCE_DIR) / "fuzz" / "corpus";
  int files = 0;
  int decoded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    try {
      const DecodedBmp image = DecodeBmp(bytes.data(), bytes.size());
      EXPECT_EQ(image.Pixels.size(), static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
      ++decoded;
    } catch (const BmpError&) {
      // a refused file is a fine outcome; anything else escapes and fails
    }
  }
  EXPECT_GE(files, 5) << "the seed corpus is missing";
  EXPECT_GE(decoded, 5) << "the corpus should hold valid seeds";
}

}  // namespace
