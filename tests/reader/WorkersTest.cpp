// RunInOrder: outcomes come back in file order whatever the worker count,
// large ones intact through the sockets, files go to whichever worker is
// free, and a worker that dies costs exactly the file it was reading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reader/Workers.h"

namespace {

struct Delivered {
  std::vector<std::size_t> order;
  std::vector<FileOutcome> outcomes;
};

Delivered RunAll(std::size_t count, int jobs, const FileTask& task) {
  Delivered delivered;
  RunInOrder(
      count, jobs, task, [](std::size_t i) { return FileOutcome{"", "lost " + std::to_string(i), true}; },
      [&](std::size_t i, const FileOutcome& outcome) {
        delivered.order.push_back(i);
        delivered.outcomes.push_back(outcome);
      });
  return delivered;
}

// Far more than a pipe holds, and different per file.
FileOutcome Bulky(std::size_t i) {
  return FileOutcome{std::string(200000 + i, static_cast<char>('a' + i % 26)), "err " + std::to_string(i), i % 3 == 0};
}

TEST(RunInOrder, SameOutcomesInFileOrderForAnyWorkerCount) {
  const std::size_t count = 7;
  for (const int jobs : {1, 2, 3, 16}) {
    SCOPED_TRACE(jobs);
    const Delivered got = RunAll(count, jobs, Bulky);
    ASSERT_EQ(got.order.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(got.order[i], i);
      const FileOutcome want = Bulky(i);
      EXPECT_EQ(got.outcomes[i].Out, want.Out);
      EXPECT_EQ(got.outcomes[i].Err, want.Err);
      EXPECT_EQ(got.outcomes[i].Failed, want.Failed);
    }
  }
}

TEST(RunInOrder, DeadWorkerLosesOnlyTheFileItWasReading) {
  // Files 2 and 5 end their worker whichever worker draws them; the others
  // are read by the workers left and the ones started in their place.
  const Delivered got = RunAll(8, 2, [](std::size_t i) {
    if (i == 2 || i == 5) ::_exit(3);
    return FileOutcome{"read " + std::to_string(i), "", false};
  });
  ASSERT_EQ(got.outcomes.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const bool lost = i == 2 || i == 5;
    EXPECT_EQ(got.order[i], i);
    EXPECT_EQ(got.outcomes[i].Failed, lost);
    EXPECT_EQ(lost ? got.outcomes[i].Err : got.outcomes[i].Out, (lost ? "lost " : "read ") + std::to_string(i));
  }
}

// A slow first file holds up nothing: while one worker is on it, the other
// reads every later file, which dealing files out by position would not do.
// File 0 lasts until file 5 is done (at most ten seconds).
TEST(RunInOrder, FreeWorkersTakeTheNextFile) {
  const std::string lastDone = ::testing::TempDir() + "zerdali-last-done-" + std::to_string(::getpid());
  std::remove(lastDone.c_str());
  const Delivered got = RunAll(6, 2, [&](std::size_t i) {
    for (int wait = 0; i == 0 && wait < 1000 && ::access(lastDone.c_str(), F_OK) != 0; ++wait) ::usleep(10000);
    if (i == 5) std::fclose(std::fopen(lastDone.c_str(), "w"));
    return FileOutcome{std::to_string(::getpid()), "", false};
  });
  std::remove(lastDone.c_str());
  ASSERT_EQ(got.outcomes.size(), 6u);
  for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(got.outcomes[i].Out, got.outcomes[1].Out) << i;
  EXPECT_NE(got.outcomes[0].Out, got.outcomes[1].Out);
}

}  // namespace
