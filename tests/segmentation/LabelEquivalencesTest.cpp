// LabelEquivalences against MergeLabels on LabelMap: the same random
// sequences of new labels and merges, on few labels (many merges meet
// the same groups) and on many, must return the same labels and leave the
// same entries after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/Workspace.h"
#include "segmentation/LabelEquivalences.h"
#include "segmentation/Segmentation.h"

namespace {

TEST(LabelEquivalences, AgreeWithMergeLabelsStepByStep) {
  struct Run {
    unsigned Seed;
    std::int32_t Labels;  // how many labels the run makes in all
    int Steps;
  };
  const Run runs[] = {{1, 6, 400}, {2, 12, 600}, {3, 40, 1500}, {4, 300, 4000}, {5, MaxLabels - 1, 8000}};
  for (const Run& run : runs) {
    SCOPED_TRACE("seed " + std::to_string(run.Seed));
    std::mt19937 random(run.Seed);
    for (std::int32_t i = 0; i < MaxLabels; ++i) Workspace.LabelMap[static_cast<std::size_t>(i)] = i;
    LabelEquivalences table;
    table.Start();
    std::int32_t count = 1;
    for (int step = 0; step < run.Steps; ++step) {
      // New labels early and now and then, merges in between.
      if (count < run.Labels && (count < 3 || random() % 4 == 0)) {
        table.AddLabel();
        ++count;
        continue;
      }
      const auto first = static_cast<std::int32_t>(random() % static_cast<unsigned>(count));
      const auto second = static_cast<std::int32_t>(random() % static_cast<unsigned>(count));
      ASSERT_EQ(table.Merge(first, second), MergeLabels(first, second, count)) << "step " << step;
      for (std::int32_t label = 0; label < count; ++label) {
        ASSERT_EQ(table.Entry(label), Workspace.LabelMap[static_cast<std::size_t>(label)])
            << "step " << step << ", merge of " << first << " and " << second << ", entry " << label;
      }
    }
    std::array<std::int32_t, MaxLabels> written{};
    table.WriteTo(written);
    for (std::int32_t label = 1; label < count; ++label)
      ASSERT_EQ(written[static_cast<std::size_t>(label)], Workspace.LabelMap[static_cast<std::size_t>(label)]);
  }
}

}  // namespace
