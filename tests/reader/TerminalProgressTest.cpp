// The progress line's words: share done rounded down, the rate, and the
// time left only once a few files are read and some are still to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/TerminalProgress.h"

TEST(ProgressLine, ShareRateAndTimeLeftOnceAFewFilesAreRead) {
  struct Case {
    std::size_t done, total;
    double seconds;
    std::string line;
  };
  const std::vector<Case> cases = {
      {0, 10, 0.0, "0 of 10 files (0 %), 0.0 files/s"},
      {2, 10, 1.0, "2 of 10 files (20 %), 2.0 files/s"},  // too few files to tell the time left
      {3, 10, 1.5, "3 of 10 files (30 %), 2.0 files/s, 4 s left"},
      {30, 120, 12.0, "30 of 120 files (25 %), 2.5 files/s, 36 s left"},
      {199, 200, 10.0, "199 of 200 files (99 %), 19.9 files/s, 1 s left"},  // not 100 % before the end
      {10, 1000, 7.3, "10 of 1000 files (1 %), 1.4 files/s, 12 min 03 s left"},
      {5, 10000, 9.0, "5 of 10000 files (0 %), 0.6 files/s, 4 h 59 min left"},
      {200, 200, 10.0, "200 of 200 files (100 %), 20.0 files/s"},  // done: nothing left to wait for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
  }
}
