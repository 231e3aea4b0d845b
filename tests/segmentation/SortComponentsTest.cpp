// SortComponents against a plain bubble sort that makes every pass and
// swaps only on a strictly greater key: random tables of up to 2999 boxes
// with many equal keys must end in the same order, record for record, and
// the entries outside 1 .. LabelCount-1 must stay as they were.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Limits.h"
#include "core/Workspace.h"
#include "segmentation/Segmentation.h"

namespace {

std::vector<ComponentBox> BubbleSorted(std::vector<ComponentBox> boxes) {
  const std::size_t n = boxes.size();
  for (std::size_t pass = 0; pass < n; ++pass) {
    for (std::size_t k = 0; k + 1 + pass < n; ++k) {
      if (boxes[k].OrderKey > boxes[k + 1].OrderKey) std::swap(boxes[k], boxes[k + 1]);
    }
  }
  return boxes;
}

bool SameRecord(const ComponentBox& a, const ComponentBox& b) {
  return a.MinX == b.MinX && a.MinY == b.MinY && a.MaxX == b.MaxX && a.MaxY == b.MaxY && a.OrderKey == b.OrderKey;
}

TEST(SortComponents, SameOrderAsABubbleSortOnRandomKeysWithTies) {
  std::mt19937 random(2999);
  // Sizes around the merge's run boundaries, and the largest table.
  const std::vector<int> sizes = {0, 1, 2, 3, 7, 8, 9, 16, 17, 100, 255, 256, 257, 1000, 1449, 2047, 2048, 2999};
  for (const int size : sizes) {
    for (const int distinctKeys : {1, 3, 50, 100000}) {
      SCOPED_TRACE(std::to_string(size) + " boxes, " + std::to_string(distinctKeys) + " distinct keys");
      std::uniform_int_distribution<int> key(-distinctKeys / 2, distinctKeys - distinctKeys / 2 - 1);
      std::uniform_int_distribution<int> any(-1000000, 1000000);
      // Entry 0 and the entries past the table's end are sentinels.
      for (ComponentBox& box : Workspace.BoxTable) box = {any(random), any(random), any(random), any(random), any(random)};
      const std::array<ComponentBox, MaxLabels> before = Workspace.BoxTable;
      std::vector<ComponentBox> boxes;
      for (int k = 1; k <= size; ++k) {
        // MinX numbers the records, so a reordering of equal keys shows.
        ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
        box = {k, any(random), any(random), any(random), key(random)};
        boxes.push_back(box);
      }
      Workspace.LabelCount = size + 1;
      SortComponents();
      const std::vector<ComponentBox> expected = BubbleSorted(boxes);
      for (int k = 1; k <= size; ++k) {
        ASSERT_TRUE(SameRecord(Workspace.BoxTable[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k - 1)]))
            << "entry " << k << " holds record " << Workspace.BoxTable[static_cast<std::size_t>(k)].MinX
            << ", the bubble sort puts record " << expected[static_cast<std::size_t>(k - 1)].MinX << " there";
      }
      for (std::size_t k = 0; k < before.size(); ++k) {
        if (k >= 1 && k <= static_cast<std::size_t>(size)) continue;
        ASSERT_TRUE(SameRecord(Workspace.BoxTable[k], before[k])) << "entry " << k << " was touched";
      }
    }
  }
}

}  // namespace
