// The model file: what is written reads back the same, and every kind of
// damage is refused with its own one-line message before anything uses it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "recognition/refined/Crc32.h"
#include "recognition/refined/ModelFile.h"

namespace {

RefinedModel SmallModel() {
  RefinedModel model;
  model.Scale = {0.25f, 0.5f, 0.75f, 1.0f, 5.0f, 4.0f, 6.0f};
  model.Neighbours = 3;
  model.HalfConfidenceDistance = 0.125f;
  model.Faces = {"Sans", "Serif Bold"};
  model.Points = {{{0.3f, 0.01f, 1e-3f, 1e-4f, -1e-8f, 1e-6f, 2e-9f}, 0},
                  {{0.4f, 0.02f, 2e-3f, 3e-4f, 1e-8f, -1e-6f, -2e-9f}, 25}};
  return model;
}

// The checksum over everything after it, recomputed: damage that passes it
// must be caught by the contents checks.
void Reseal(std::vector<std::uint8_t>& bytes) {
  const std::uint32_t sum = Crc32(bytes.data() + 16, bytes.size() - 16);
  for (std::size_t i = 0; i < 4; ++i) bytes[12 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
}

std::string Refusal(const std::vector<std::uint8_t>& bytes) {
  try {
    ParseModel(bytes, "M");
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(ModelFileTest, RoundTripThroughAFile) {
  const std::string path = testing::TempDir() + "/round-trip.zmodel";
  WriteModelFile(path, SmallModel());
  EXPECT_EQ(LoadModelFile(path), SmallModel());
  EXPECT_EQ(SerializeModel(LoadModelFile(path)), SerializeModel(SmallModel()));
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
  cases.push_back({"version", version, "M is a model file of version 2; this program reads version 1"});
  for (std::size_t keep : {std::size_t{10}, std::size_t{40}, good.size() - 30, good.size() - 1}) {
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)),
                     "M is truncated"});
  }
  auto huge = good;
  huge[59] = 0x7F;  // a point count the bytes cannot hold
  cases.push_back({"huge count", huge, "M is truncated"});
  auto flipped = good;
  flipped[good.size() - 3] ^= 0x10;
  cases.push_back({"checksum", flipped, "M fails its checksum"});
  auto letter = good;
  letter.back() = 26;
  Reseal(letter);
  cases.push_back({"letter", letter, "M is damaged: a letter beyond Z"});
  auto extra = good;
  extra.push_back(0);
  Reseal(extra);
  cases.push_back({"trailing", extra, "M is damaged: bytes after the last point"});
  auto neighbours = good;
  neighbours[16] = 9;
  Reseal(neighbours);
  cases.push_back({"k", neighbours, "M is damaged: a neighbour count outside 1..8"});
  auto scale = good;
  scale[27] = 0xBF;  // the first scale's sign bit: negative
  Reseal(scale);
  cases.push_back({"scale", scale, "M is damaged: a scale that is not a positive number"});

  for (const Case& c : cases) EXPECT_EQ(Refusal(c.bytes), c.message) << c.what;
}

TEST(ModelFileTest, AMissingFileNamesItself) {
  try {
    LoadModelFile("no-such-dir/none.zmodel");
    FAIL() << "loaded a missing file";
  } catch (const ModelFileError& error) {
    EXPECT_STREQ(error.what(), "Cannot open model file no-such-dir/none.zmodel");
  }
}

TEST(Crc32Test, KnownValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
}

}  // namespace
