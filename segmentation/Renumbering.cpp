// From provisional labels to final component numbers: the resolution of
// LabelMap, each group's first cell and box from its labels' footprints,
// the renumbering of the groups in the raster order of those first cells,
// and the relabelling of the cells to those numbers.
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

// Raster position y * LabelCells.Columns + x of the first cell of each group;
// NoCell for a group no cell holds.
constexpr std::int32_t NoCell = std::numeric_limits<std::int32_t>::max();
std::array<std::int32_t, MaxLabels> FirstCell;
// Each group's box, indexed like FirstCell, until the renumbering moves it
// to the group's component number. Groups and numbers correspond one to
// one, so each box is the one a walk over the numbered cells would find.
std::array<ComponentBox, MaxLabels> GroupBox;
// The group each provisional label 0 .. HighestLabel resolved to, kept
// past the renumbering, which reuses LabelMap; then, for the relabelling,
// each label's component number.
std::array<std::int32_t, MaxLabels> GroupOfLabel;
std::int32_t HighestLabel = 0;

}  // namespace

void CollectGroups() {
  const auto& map = Workspace.LabelMap;
  HighestLabel = Workspace.LabelCount;
  for (std::int32_t n = 0; n <= HighestLabel; ++n) {
    const auto i = static_cast<std::size_t>(n);
    FirstCell[i] = NoCell;
    ResetBounds(GroupBox[i]);
    GroupOfLabel[i] = map[i];
  }
  // Every label 1 .. HighestLabel was made for a cell, the first in raster
  // order to hold it, so a group's first cell is the earliest of its
  // labels' first cells, and its box the union of their boxes. Cells of
  // label 0 and of labels resolved to 0 belong to no group.
  for (std::int32_t label = 1; label <= HighestLabel; ++label) {
    const auto group = static_cast<std::size_t>(map[static_cast<std::size_t>(label)]);
    if (group == 0) continue;
    const LabelFootprint& footprint = LabelFootprints[static_cast<std::size_t>(label)];
    if (footprint.FirstCell < FirstCell[group]) FirstCell[group] = footprint.FirstCell;
    ComponentBox& box = GroupBox[group];
    if (box.MinX > footprint.Box.MinX) box.MinX = footprint.Box.MinX;
    if (box.MinY > footprint.Box.MinY) box.MinY = footprint.Box.MinY;
    if (box.MaxX < footprint.Box.MaxX) box.MaxX = footprint.Box.MaxX;
    if (box.MaxY < footprint.Box.MaxY) box.MaxY = footprint.Box.MaxY;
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
  // Label -> group -> number in one table: each cell is read once.
  for (std::int32_t label = 0; label <= HighestLabel; ++label) {
    auto& entry = GroupOfLabel[static_cast<std::size_t>(label)];
    entry = map[static_cast<std::size_t>(entry)];
  }
  for (int x = 1; x <= width - 2; ++x) MapCells(&LabelCell(x, 0), 1, height - 2, GroupOfLabel);
}
