// MergeLabels on its own: LabelMap before and after, step by step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "segmentation/Segmentation.h"

namespace {

// One call of MergeLabels. Before and After have the same length in each case, which the check of
// the entry after the list relies on.
struct MergeCase {
  std::string Name;
  std::vector<std::int32_t> Before;  // LabelMap[0 ..]
  std::int32_t First;
  std::int32_t Second;
  // Entries from this index up stay as they are: with Count 6, entry 6 keeps its 3 while entries 3
  // and 5 go from 3 to 1.
  std::int32_t Count;
  // The smaller of the two labels, even where its own entry points lower: merging 3 and 4 gives 3
  // although LabelMap[3] ends as 1.
  std::int32_t Result;
  std::vector<std::int32_t> After;
};

// In the names, lo and hi are the smaller and larger label, and t is what hi's entry held before
// the call.
const std::vector<MergeCase> MergeCases = {
    {"equal labels change nothing", {0, 1, 1, 3}, 2, 2, 4, 2, {0, 1, 1, 3}},
    {"hi maps to itself takes lo's entry", {0, 1, 1, 3, 4, 5}, 4, 2, 6, 2, {0, 1, 1, 3, 1, 5}},
    {"hi maps to itself, arguments swapped", {0, 1, 1, 3, 4, 5}, 2, 4, 6, 2, {0, 1, 1, 3, 1, 5}},
    {"hi already maps to lo", {0, 1, 2, 2, 4}, 3, 2, 5, 2, {0, 1, 2, 2, 4}},
    {"t below lo: entries holding lo become t, up to count - 1",
     {0, 1, 2, 3, 1, 3, 3}, 3, 4, 6, 3, {0, 1, 2, 1, 1, 1, 3}},
    {"t below lo: lo pointing lower stays, groups stay apart",
     {0, 1, 2, 1, 2, 3}, 4, 3, 6, 3, {0, 1, 2, 1, 2, 2}},
    {"t above lo: hi and entries holding t become lo, up to count - 1",
     {0, 1, 2, 3, 3, 3, 3}, 4, 2, 6, 2, {0, 1, 2, 2, 2, 2, 3}},
    {"t above lo, arguments swapped",
     {0, 1, 2, 3, 3, 3, 3}, 2, 4, 6, 2, {0, 1, 2, 2, 2, 2, 3}},
    {"merge with 0 of a label that maps to itself", {0, 1, 2, 3}, 0, 3, 4, 0, {0, 1, 2, 0}},
    {"merge with 0 of a label already at 0", {0, 0, 2}, 1, 0, 3, 0, {0, 0, 2}},
    {"merge with 0 of a label that maps lower", {0, 1, 1, 3}, 2, 0, 4, 0, {0, 0, 0, 3}},
};

TEST(MergeLabels, FollowsEachStep) {
  for (const MergeCase& c : MergeCases) {
    SCOPED_TRACE(c.Name);
    // LabelMap is shared, so this also clears what a longer earlier case left.
    Workspace.LabelMap.fill(-7);  // marks entries the case does not list
    for (std::size_t i = 0; i < c.Before.size(); ++i) Workspace.LabelMap[i] = c.Before[i];

    EXPECT_EQ(MergeLabels(c.First, c.Second, c.Count), c.Result);

    for (std::size_t i = 0; i < c.After.size(); ++i) {
      EXPECT_EQ(Workspace.LabelMap[i], c.After[i]) << "entry " << i;
    }
    EXPECT_EQ(Workspace.LabelMap[c.After.size()], -7);
  }
}

}  // namespace
