// Model files that pass their checksum but hold what no training gives, and
// paths that are no model file: each refused in one line naming the file
// (and the character), before anything is read or summed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <string>

#include "recognition/refined/ModelBounds.h"
#include "recognition/refined/ModelFactors.h"
#include "recognition/refined/ModelFile.h"
#include "tests/recognition/refined/SmallModel.h"

namespace {

// The model written as a file with a good checksum and read back.
std::string Refusal(const LetterModel& model) {
  try {
    ParseModel(SerializeModel(model), "M");
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(ModelBounds, SumsAndFactorsNoTrainingGivesAreRefusedNamingTheLetter) {
  const LetterModel good = SmallModel();
  ASSERT_EQ(Refusal(good), "accepted");
  struct Case {
    const char* What;
    void (*Damage)(LetterModel&);
    std::string Message;
  };
  const Case cases[] = {
      // 12 drawings of features within +-8 sum to at most 12 * 2^19.
      {"a sum past its drawings", [](LetterModel& m) { m.Sums[2].Sum[0] = 12 * (std::int64_t{1} << 19) + 1; },
       "M is damaged: letter C's sums are more than its 12 drawings can give"},
      {"a sum near 2^62, which merging would overflow",
       [](LetterModel& m) { m.Sums[25].Scatter[3] = std::int64_t{1} << 62; },
       "M is damaged: letter Z's sums are more than its 12 drawings can give"},
      {"a digit's sum", [](LetterModel& m) { m.Sums[53].Sum[8] = -(12 * (std::int64_t{1} << 19) + 1); },
       "M is damaged: digit 1's sums are more than its 12 drawings can give"},
      {"a negative square", [](LetterModel& m) { m.Sums[0].Scatter[0] = -1; },
       "M is damaged: letter A's sums are more than its 12 drawings can give"},
      {"an absurd weight", [](LetterModel& m) { m.Weight[4] = 3e38f; },
       "M is damaged: a feature weight holds 3e+38, beyond any model's"},
      {"an absurd mean", [](LetterModel& m) { m.Letters[16].Mean[1] = -2e7f; },
       "M is damaged: letter Q's Gaussian holds -2e+07, beyond any model's"},
      {"an absurd shared factor", [](LetterModel& m) { m.SharedFactor[2] = 1e30f; },
       "M is damaged: the shared factor holds 1e+30, beyond any model's"},
      {"an absurd shared mean", [](LetterModel& m) { m.SharedMeans[7][0] = 5e6f; },
       "M is damaged: letter H's shared mean holds 5e+06, beyond any model's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    LetterModel damaged = good;
    c.Damage(damaged);
    EXPECT_EQ(Refusal(damaged), c.Message);
  }
}

std::string LoadRefusal(const std::string& path) {
  try {
    LoadModelFile(path);
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(ModelBounds, PathsThatAreNoModelFileAreRefusedWithoutReadingThem) {
  const std::string folder = testing::TempDir() + "/model-folder";
  const std::string fifo = testing::TempDir() + "/model-fifo";
  const std::string huge = testing::TempDir() + "/huge.zmodel";
  ::mkdir(folder.c_str(), 0700);
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A file past the cap holds no data: a sparse file of that length.
  FILE* file = std::fopen(huge.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::vector<std::uint8_t> good = SerializeModel(SmallModel());
  std::fwrite(good.data(), 1, good.size(), file);
  std::fclose(file);
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(MaxModelFileBytes + 1)), 0);

  EXPECT_EQ(LoadRefusal(folder), "Model file " + folder + " is a folder, not a model file");
  // Opened, a FIFO no one writes would wait for ever.
  EXPECT_EQ(LoadRefusal(fifo), "Model file " + fifo + " is not a regular file (a FIFO, a device or a socket)");
  EXPECT_EQ(LoadRefusal("/dev/zero"), "Model file /dev/zero is not a regular file (a FIFO, a device or a socket)");
  EXPECT_EQ(LoadRefusal(huge), "Model file " + huge + " is " + std::to_string(MaxModelFileBytes + 1) +
                                   " bytes, more than any model file (at most " + std::to_string(MaxModelFileBytes) + ")");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(good.size())), 0);
  EXPECT_EQ(LoadRefusal(huge), "accepted");
  std::remove(fifo.c_str());
  std::remove(huge.c_str());
  ::rmdir(folder.c_str());
}

}  // namespace
