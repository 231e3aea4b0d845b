// LoadTemplates against real files: the committed set, a missing file, the
// wrong current directory, and an all-white template. Each test works in a
// directory of its own and restores the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/Recognition.h"
#include "platform/BmpWriter.h"

namespace fs = std::filesystem;

namespace {

const fs::path Assets = fs::path(ZERDALI_SOURCE_DIR) / "assets" / "templates";

class TemplateLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = fs::temp_directory_path() /
               ("zerdali-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    fs::current_path(start_);
    fs::remove_all(scratch_);
  }
  // Loads in dir and comes back; rethrows the load's error.
  static void LoadIn(const fs::path& dir) { LoadTemplatesFrom(dir.string()); }
  void CopyAssetsExcept(int skipped) const {
    for (int i = 0; i < TemplateCount; ++i) {
      if (i != skipped) fs::copy_file(Assets / TemplateFileName(i), scratch_ / TemplateFileName(i));
    }
  }

  fs::path start_;
  fs::path scratch_;
};

TEST_F(TemplateLoading, CommittedSetLoadsWholeWithEveryInvariantSet) {
  LoadIn(Assets);
  EXPECT_EQ(fs::current_path(), start_);
  ASSERT_TRUE(Workspace.WorkImage);
  EXPECT_TRUE(Workspace.WorkImage->Empty());
  EXPECT_GT(Workspace.TemplateWidth, 0);
  EXPECT_GT(Workspace.TemplateHeight, 0);
  for (int i = 0; i < TemplateCount; ++i) {
    SCOPED_TRACE(TemplateFileName(i));
    const LetterTemplate& entry = Workspace.TemplateTable[static_cast<std::size_t>(i)];
    ASSERT_TRUE(entry.Bitmap);
    EXPECT_EQ(entry.Bitmap->Width(), Workspace.TemplateWidth);
    EXPECT_EQ(entry.Bitmap->Height(), Workspace.TemplateHeight);
    EXPECT_GT(entry.Features[1], 0.0f);  // phi1 of any ink is positive
    EXPECT_EQ(entry.Features[0], 0.0f);  // slot 0 is never written
  }
}

TEST_F(TemplateLoading, FailureStopsAtTheFirstBadTemplate) {
  struct Case {
    const char* name;
    std::function<void()> prepare;  // fills the scratch directory
    const char* message;
    int failing;         // entry the failure is in
    bool failingLoaded;  // false: the entry holds an empty bitmap
  };
  const Case cases[] = {
      {"file 12 missing", [&] { CopyAssetsExcept(12); }, "Cannot open file arial36_12.bmp", 12, false},
      {"run from another directory", [] {}, "Cannot open file arial36_0.bmp", 0, false},
      {"all-white template 7",
       [&] {
         CopyAssetsExcept(7);
         // Larger than template 0, so the whole window lies inside it: white.
         WriteBmp24((scratch_ / TemplateFileName(7)).string(), 200, 200,
                    std::vector<std::uint32_t>(200 * 200, 0x00FFFFFFu));
       },
       "Invalid floating point operation", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIn(Assets);  // a full table first, to see that a load starts from scratch
    for (const auto& entry : fs::directory_iterator(scratch_)) fs::remove(entry.path());
    c.prepare();
    try {
      LoadIn(scratch_);
      FAIL() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    for (int i = 0; i < TemplateCount; ++i) {
      SCOPED_TRACE(TemplateFileName(i));
      const LetterTemplate& entry = Workspace.TemplateTable[static_cast<std::size_t>(i)];
      if (i < c.failing || (i > c.failing && c.failingLoaded)) {
        ASSERT_TRUE(entry.Bitmap);
        EXPECT_FALSE(entry.Bitmap->Empty());
      } else if (i == c.failing) {
        ASSERT_TRUE(entry.Bitmap);
        EXPECT_EQ(entry.Bitmap->Empty(), !c.failingLoaded);
      } else {
        EXPECT_FALSE(entry.Bitmap);  // never created
      }
      // Invariants only when every file loaded, and then up to the failure.
      const bool computed = c.failingLoaded && i < c.failing;
      EXPECT_EQ(entry.Features[1] > 0.0f, computed);
    }
    EXPECT_EQ(Workspace.TemplateWidth > 0, c.failingLoaded);
  }
}

}  // namespace
