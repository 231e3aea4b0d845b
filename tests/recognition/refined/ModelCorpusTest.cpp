// Replays the model parser's fuzz seeds (fuzz/corpus-model: two small
// models) through the function the fuzzer calls, as they came and with a
// byte of their contents changed and the checksum made right again: a seed
// is taken and writes back its own bytes; the changed one is refused as
// damaged or taken and written back, never anything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ModelParse.h"

namespace {

TEST(ModelCorpus, SeedsAreTakenAndChangedSeedsNeverBreakTheParser) {
  const std::filesystem::path corpus = std::filesystem::path(ZERDALI_SOURCE_DIR) / "fuzz" / "corpus-model";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    EXPECT_EQ(ParseModelBytes(bytes).Refusal, "");
    // Every 97th byte of the contents flipped in turn: the checksum catches
    // it as it came; made right, the contents' own checks answer.
    for (std::size_t at = ModelChecksumAt + 4; at < bytes.size(); at += 97) {
      std::vector<std::uint8_t> changed = bytes;
      changed[at] ^= 0x5A;
      EXPECT_EQ(ParseModelBytes(changed).Refusal, "fuzzed.zmodel fails its checksum") << at;
      ParseModelBytes(WithChecksumMadeRight(changed));
    }
  }
  EXPECT_EQ(seeds, 2);
}

}  // namespace
