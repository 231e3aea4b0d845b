// From provisional labels to final component numbers: the resolution of
// LabelMap, the relabelling of the inner region through it (which also
// notes each group's first cell), and the renumbering of the groups in the
// raster order of those first cells.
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

void RelabelComputingBoxes(int width, int height) {
  const auto& map = Workspace.LabelMap;
  // Column by column: each cell maps on its own, and min and max do not
  // depend on the visiting order, so the walk follows the grid's layout.
  for (int x = 1; x <= width - 2; ++x) {
    MapCellsVisitingRuns(&LabelCell(x, 0), 1, height - 2, map, [x](int runFirst, int runLast, std::int16_t label) {
      WidenBox(Workspace.BoxTable[static_cast<std::size_t>(label)], x, runFirst, runLast);
    });
  }
}

namespace {

// Raster position y * MaxImageSide + x of the first cell of each label met
// by RelabelFindingFirstCells; NoCell for a label no cell holds.
constexpr std::int32_t NoCell = std::numeric_limits<std::int32_t>::max();
std::array<std::int32_t, MaxLabels> FirstCell;

}  // namespace

void RelabelFindingFirstCells(int width, int height) {
  const auto& map = Workspace.LabelMap;
  std::fill(FirstCell.begin(), FirstCell.end(), NoCell);
  // Columns left to right and, in each, runs top to bottom: a label's first
  // cell in raster order is the one with the smallest y, then x, so a later
  // run replaces the stored one only with a smaller position.
  for (int x = 1; x <= width - 2; ++x) {
    MapCellsVisitingRuns(&LabelCell(x, 0), 1, height - 2, map, [x](int runFirst, int, std::int16_t label) {
      std::int32_t& first = FirstCell[static_cast<std::size_t>(label)];
      const std::int32_t position = runFirst * MaxImageSide + x;
      if (position < first) first = position;
    });
  }
}

void RenumberByFirstCells() {
  auto& map = Workspace.LabelMap;
  const std::int32_t highest = Workspace.LabelCount;
  // Labels ordered by their first cell: position in the high bits, label in
  // the low 16. Positions differ, so the order is the raster order of the
  // groups' first cells, as a raster walk numbering on first sight gives.
  static std::array<std::int64_t, MaxLabels> byFirstCell;
  std::size_t met = 0;
  for (std::int32_t label = 1; label <= highest; ++label) {
    map[static_cast<std::size_t>(label)] = -1;
    const std::int32_t first = FirstCell[static_cast<std::size_t>(label)];
    if (first != NoCell) byFirstCell[met++] = (static_cast<std::int64_t>(first) << 16) | label;
  }
  std::sort(byFirstCell.begin(), byFirstCell.begin() + static_cast<std::ptrdiff_t>(met));  // in place
  std::int32_t next = 1;
  for (std::size_t i = 0; i < met; ++i) map[static_cast<std::size_t>(byFirstCell[i] & 0xFFFF)] = next++;
  map[0] = 0;
  Workspace.LabelCount = next;
}
