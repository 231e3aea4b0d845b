// From provisional labels to final component numbers: the resolution of
// LabelMap, the relabelling of the inner region through it (which also
// notes each group's first cell and box), the renumbering of the groups in
// the raster order of those first cells, and the relabelling of the cells
// to those numbers.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/Limits.h"

#include "core/Workspace.h"
#include "segmentation/LabelledCells.h"
#include "segmentation/LabelingSteps.h"

void ResolveLabels() {
  auto& map = Workspace.LabelMap;
  Workspace.LabelCount -= 1;
  // Highest first: each step reads lower entries not resolved yet. Three
  // lookups only, so a longer chain is not followed to its end.
  for (std::int32_t n = Workspace.LabelCount; n >= 0; --n) map[n] = map[map[map[n]]];
}

namespace {

// Raster position y * MaxImageSide + x of the first cell of each group met
// by RelabelFindingGroups; NoCell for a group no cell holds.
constexpr std::int32_t NoCell = std::numeric_limits<std::int32_t>::max();
std::array<std::int32_t, MaxLabels> FirstCell;
// Each group's box, indexed like FirstCell, until the renumbering moves it
// to the group's component number. Groups and numbers correspond one to
// one, so each box is the one a walk over the numbered cells would find.
std::array<ComponentBox, MaxLabels> GroupBox;

}  // namespace

void RelabelFindingGroups(int width, int height) {
  const auto& map = Workspace.LabelMap;
  std::fill(FirstCell.begin(), FirstCell.end(), NoCell);
  for (std::int32_t group = 0; group <= Workspace.LabelCount; ++group) {
    ResetBounds(GroupBox[static_cast<std::size_t>(group)]);
  }
  // Columns left to right and, in each, runs top to bottom: a group's first
  // cell in raster order is the one with the smallest y, then x, so a later
  // run replaces the stored one only with a smaller position. Min and max
  // do not depend on the visiting order.
  for (int x = 1; x <= width - 2; ++x) {
    MapCellsVisitingRuns(&LabelCell(x, 0), 1, height - 2, map, [x](int runFirst, int runLast, std::int16_t group) {
      std::int32_t& first = FirstCell[static_cast<std::size_t>(group)];
      const std::int32_t position = runFirst * MaxImageSide + x;
      if (position < first) first = position;
      WidenBox(GroupBox[static_cast<std::size_t>(group)], x, runFirst, runLast);
    });
  }
}

void RenumberByFirstCells() {
  auto& map = Workspace.LabelMap;
  const std::int32_t highest = Workspace.LabelCount;
  // Groups ordered by their first cell: position in the high bits, group in
  // the low 16. Positions differ, so the order is the raster order of the
  // groups' first cells, as a raster walk numbering on first sight gives.
  static std::array<std::int64_t, MaxLabels> byFirstCell;
  std::size_t met = 0;
  for (std::int32_t group = 1; group <= highest; ++group) {
    map[static_cast<std::size_t>(group)] = -1;
    const std::int32_t first = FirstCell[static_cast<std::size_t>(group)];
    if (first != NoCell) byFirstCell[met++] = (static_cast<std::int64_t>(first) << 16) | group;
  }
  std::sort(byFirstCell.begin(), byFirstCell.begin() + static_cast<std::ptrdiff_t>(met));  // in place
  std::int32_t next = 1;
  for (std::size_t i = 0; i < met; ++i) {
    const auto group = static_cast<std::size_t>(byFirstCell[i] & 0xFFFF);
    const ComponentBox& box = GroupBox[group];
    ComponentBox& numbered = Workspace.BoxTable[static_cast<std::size_t>(next)];
    numbered.MinX = box.MinX;
    numbered.MinY = box.MinY;
    numbered.MaxX = box.MaxX;
    numbered.MaxY = box.MaxY;
    map[group] = next++;
  }
  map[0] = 0;
  Workspace.LabelCount = next;
}

void RelabelToComponentNumbers(int width, int height) {
  const auto& map = Workspace.LabelMap;
  for (int x = 1; x <= width - 2; ++x) MapCells(&LabelCell(x, 0), 1, height - 2, map);
}
