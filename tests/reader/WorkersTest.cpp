// RunInOrder: outcomes come back in file order whatever the worker count,
// large ones intact through the pipes, and a worker that dies costs exactly
// its own remaining files.
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(RunInOrder, DeadWorkerLosesOnlyItsOwnRemainingFiles) {
  // Two workers: files 0, 2, 4 go to the first, 1, 3, 5 to the second.
  const Delivered got = RunAll(6, 2, [](std::size_t i) {
    if (i == 2) ::_exit(3);  // the first worker dies on its second file
    return FileOutcome{"read " + std::to_string(i), "", false};
  });
  ASSERT_EQ(got.outcomes.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool lost = i == 2 || i == 4;
    EXPECT_EQ(got.outcomes[i].Failed, lost);
    EXPECT_EQ(lost ? got.outcomes[i].Err : got.outcomes[i].Out, (lost ? "lost " : "read ") + std::to_string(i));
  }
}

}  // namespace
