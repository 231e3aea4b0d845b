// The small platform services: FormatMessage, the progress range rule and
// FileExists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "platform/ProgressRange.h"

namespace {

// Covers a pattern with no placeholder, where the argument is dropped, one with two, where the
// second stays as text, and an empty argument, which leaves the trailing space.
TEST(FormatMessage, FillsOnlyTheFirstPlaceholder) {
  struct Case {
    const char* pattern;
    std::string argument;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Cannot open file %s", "arial36_12.bmp", "Cannot open file arial36_12.bmp"},
      {"%s property out of range", "TProgressBar", "TProgressBar property out of range"},
      {"Stream read error", "ignored", "Stream read error"},
      {"%s and %s", "x", "x and %s"},
      {"Cannot open file %s", "%s", "Cannot open file %s"},  // the argument is not expanded again
      {"Cannot open file %s", "", "Cannot open file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatMessage(c.pattern, c.argument), c.expected);
  }
}

TEST(ProgressRange, MaxBelowMinIsRefusedAndLeavesTheRangeAlone) {
  struct Case {
    const char* name;
    int setUpMax;  // applied first, must succeed
    int setUpMin;
    bool refusedCallSetsMax;
    int refusedValue;
    int expectedMin;
    int expectedMax;
  };
  // The last row shows that the check uses the current bounds: 11 is refused because the maximum
  // was lowered to 10 first.
  const std::vector<Case> cases = {
      {"max below the default min", 100, 0, true, -1, 0, 100},
      {"min above the default max", 100, 0, false, 101, 0, 100},
      {"max 0 below min 1", 50, 1, true, 0, 1, 50},
      {"min above a lowered max", 10, 0, false, 11, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressRange range;
    // The set-up calls stand outside the try block, so an exception from them fails the test
    // instead of passing for the expected refusal.
    range.SetMax(c.setUpMax);
    range.SetMin(c.setUpMin);
    std::string message;
    try {
      if (c.refusedCallSetsMax) range.SetMax(c.refusedValue);
      else range.SetMin(c.refusedValue);
    } catch (const Exception& e) {
      message = e.Message();
    }
    // The message stays empty when nothing is thrown, so a call that is wrongly accepted fails
    // here.
    EXPECT_EQ(message, "TProgressBar property out of range");
    EXPECT_EQ(range.Min(), c.expectedMin);
    EXPECT_EQ(range.Max(), c.expectedMax);
  }
}

TEST(ProgressRange, EqualBoundsAndAnyPositionAreAllowed) {
  ProgressRange range;
  range.SetMax(0);  // an image of height 0 sets Max 0 - 1 = -1 instead, which fails
  EXPECT_EQ(range.Max(), 0);
  // With both bounds at 0, positions on either side are kept as given, neither clamped nor
  // refused.
  range.SetPosition(-5);
  EXPECT_EQ(range.Position(), -5);
  range.SetPosition(500);
  EXPECT_EQ(range.Position(), 500);
}

TEST(ProgressRange, NamesItsOwnClassInTheMessage) {
  // The constructor argument replaces the name that the default-built ranges above put in their
  // message.
  ProgressRange range("TScrollBar");
  try {
    range.SetMax(-1);
    FAIL() << "SetMax(-1) was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TScrollBar property out of range");
  }
}

TEST(FileExists, OnlyExistingRegularFilesCount) {
  const std::filesystem::path dir = std::filesystem::path(ZERDALI_BINARY_DIR) / "test-files" / "file-exists";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "present.bmp";
  // The temporary stream is destroyed at the end of this statement, so the file is closed before
  // it is tested.
  std::ofstream(file) << "x";
  const std::filesystem::path link = dir / "link-to-present.bmp";
  const std::filesystem::path dangling = dir / "dangling.bmp";
  // Links left by an earlier run must go first, because create_symlink throws when the name is
  // taken. Removing a link leaves its target alone, and removing a missing one is no error.
  std::filesystem::remove(link);
  std::filesystem::remove(dangling);
  std::filesystem::create_symlink(file, link);
  std::filesystem::create_symlink(dir / "gone.bmp", dangling);

  struct Case {
    std::string name;
    bool expected;
  };
  // Links count by what they point to: the one to a regular file is accepted, the one to a missing
  // file refused. A directory is refused although it exists.
  const std::vector<Case> cases = {
      {file.string(), true},
      {link.string(), true},
      {dir.string(), false},
      {"", false},
      {(dir / "missing.bmp").string(), false},
      {dangling.string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(c.name), c.expected);
  }
}

}  // namespace
