// The model file: what is written reads back the same, and every kind of
// damage is refused with its own one-line message before anything uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/refined/Crc32.h"
#include "recognition/refined/ModelFactors.h"
#include "recognition/refined/ModelFile.h"
#include "tests/recognition/refined/SmallModel.h"

namespace {

// Where the parts of SmallModel's file lie.
constexpr std::size_t TableStart = 28 + 2 + 4 + 4;                     // after the header, "Sans" and the table's length
constexpr std::size_t FirstCount = TableStart + CharacterCount;
constexpr std::size_t LetterSumsBytes = 8 * (1 + 12 + TriangleSize(12));
constexpr std::size_t FirstWeight = FirstCount + ClassCount * LetterSumsBytes;
constexpr std::size_t FirstFactor = FirstWeight + 12 * 4 + 4 + 12 * 4;  // weights, A's constant and mean

// The checksum over everything after it, recomputed: damage that passes it
// must be caught by the contents checks.
void Reseal(std::vector<std::uint8_t>& bytes) {
  // The checksum sits in bytes 12 to 15, low byte first, and covers byte 16 to the end. The buffer
  // must hold at least 16 bytes, or the unsigned size - 16 wraps around.
  const std::uint32_t sum = Crc32(bytes.data() + 16, bytes.size() - 16);
  for (std::size_t i = 0; i < 4; ++i) bytes[12 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
}

void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
  // Copied bytewise because the offsets are not aligned for a float: FirstWeight is 34 plus a
  // multiple of 8.
  std::memcpy(bytes.data() + at, &value, 4);
}

std::string Refusal(const std::vector<std::uint8_t>& bytes) {
  try {
    // The name "M" starts each refusal's message. An exception of another type is not caught here
    // and fails the test.
    ParseModel(bytes, "M");
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(ModelFileTest, RoundTripThroughAFile) {
  const std::string path = testing::TempDir() + "/round-trip.zmodel";
  const LetterModel model = SmallModel();
  WriteModelFile(path, model);
  EXPECT_EQ(LoadModelFile(path), model);
  // Comparing the bytes as well catches what == on floats lets pass, such as 0.0 against -0.0.
  EXPECT_EQ(SerializeModel(LoadModelFile(path)), SerializeModel(model));
  std::remove(path.c_str());
}

TEST(ModelFileTest, EachKindOfDamageHasItsMessage) {
  const std::vector<std::uint8_t> good = SerializeModel(SmallModel());
  ASSERT_EQ(Refusal(good), "accepted");

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "M is not a model file"});
  auto magic = good;
  magic[0] = 'X';
  cases.push_back({"magic", magic, "M is not a model file"});
  auto version = good;
  version[8] = 2;
  cases.push_back({"the older model of capitals", version, "M is a model file of version 2; this program reads version 3"});
  auto table = good;
  table[TableStart + 26] = 'A';  // 'a' drawn as something else
  Reseal(table);
  cases.push_back({"another character table", table, "M is drawn for other characters than this program reads"});
  for (std::size_t keep : {std::size_t{10}, std::size_t{20}, FirstCount + 3, FirstFactor, good.size() - 1}) {
    auto cut = std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
    if (keep > 16) Reseal(cut);
    cases.push_back({"truncated", cut, "M is truncated"});
  }
  auto faces = good;
  faces[27] = 0x7F;  // a face count the bytes cannot hold
  cases.push_back({"huge face count", faces, "M is truncated"});
  auto flipped = good;
  flipped[good.size() - 3] ^= 0x10;
  cases.push_back({"checksum", flipped, "M fails its checksum"});
  auto side = good;
  side[16] = 9;
  Reseal(side);
  cases.push_back({"grid side", side, "M is damaged: a grid side outside 1..8"});
  auto features = good;
  features[20] = 10;
  Reseal(features);
  cases.push_back({"feature count", features, "M is damaged: a feature count that does not fit its grid"});
  auto count = good;
  count[FirstCount] = 1;
  Reseal(count);
  cases.push_back({"one drawing", count, "M is damaged: a character's drawing count outside 2..2^24"});
  auto weight = good;
  PutFloat(weight, FirstWeight, -1.0f);
  Reseal(weight);
  cases.push_back({"weight", weight, "M is damaged: a feature weight that is not positive"});
  auto notANumber = good;
  PutFloat(notANumber, FirstFactor + 4, std::nanf(""));
  Reseal(notANumber);
  cases.push_back({"NaN factor", notANumber, "M is damaged: a factor that is not a finite number"});
  auto diagonal = good;
  PutFloat(diagonal, FirstFactor, 0.0f);
  Reseal(diagonal);
  cases.push_back({"diagonal", diagonal, "M is damaged: a factor with a diagonal that is not positive"});
  auto extra = good;
  extra.push_back(0);
  Reseal(extra);
  cases.push_back({"trailing", extra, "M is damaged: bytes after the last factor"});

  for (const Case& c : cases) EXPECT_EQ(Refusal(c.bytes), c.message) << c.what;
}

// A file that cannot be opened, one of no bytes (nothing to map) and one
// cut short (mapped, then refused) each name the file.
TEST(ModelFileTest, AFileRefusedNamesItself) {
  const std::string empty = testing::TempDir() + "/empty.zmodel", cut = testing::TempDir() + "/cut.zmodel";
  std::fclose(std::fopen(empty.c_str(), "wb"));
  std::vector<std::uint8_t> bytes = SerializeModel(SmallModel());
  bytes.resize(bytes.size() / 2);
  std::FILE* file = std::fopen(cut.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  const struct {
    std::string path, message;
  } cases[] = {
      {"no-such-dir/none.zmodel", "Cannot open model file no-such-dir/none.zmodel"},
      {empty, "Model file " + empty + " is not a model file"},
      {cut, "Model file " + cut + " is truncated"},
  };
  for (const auto& c : cases) {
    try {
      LoadModelFile(c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const ModelFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  std::remove(empty.c_str());
  std::remove(cut.c_str());
}

TEST(Crc32Test, KnownValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32ByTables(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
}

// The folding path against the tables: every length around the fold's
// 64- and 16-byte steps, from unaligned starts, and a model-sized buffer.
TEST(Crc32Test, FoldingMatchesTables) {
  std::vector<std::uint8_t> bytes(1 << 20);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  for (std::size_t start = 0; start < 3; ++start) {
    for (std::size_t size = 0; size <= 400; ++size) {
      ASSERT_EQ(Crc32(bytes.data() + start, size), Crc32ByTables(bytes.data() + start, size)) << start << " " << size;
    }
  }
  EXPECT_EQ(Crc32(bytes.data() + 1, bytes.size() - 1), Crc32ByTables(bytes.data() + 1, bytes.size() - 1));
  const std::uint32_t whole = Crc32(bytes.data(), bytes.size());
  bytes[bytes.size() / 2] ^= 0x10;
  EXPECT_NE(Crc32(bytes.data(), bytes.size()), whole);
  EXPECT_EQ(Crc32(bytes.data(), bytes.size()), Crc32ByTables(bytes.data(), bytes.size()));
}

}  // namespace
