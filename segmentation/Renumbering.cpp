// From provisional labels to final component numbers: the resolution of
// LabelMap, the relabelling of the inner region through it, and the
// renumbering of the groups in the order their first cells are met.
#include <cstdint>

#include "core/Workspace.h"
#include "segmentation/LabelledCells.h"
#include "segmentation/LabelingSteps.h"
#include "segmentation/WhiteSpans.h"

void ResolveLabels() {
  auto& map = Workspace.LabelMap;
  Workspace.LabelCount -= 1;
  // Highest first: each step reads lower entries not resolved yet. Three
  // lookups only, so a longer chain is not followed to its end.
  for (std::int32_t n = Workspace.LabelCount; n >= 0; --n) map[n] = map[map[map[n]]];
}

void RelabelInnerRegion(int width, int height) {
  const auto& map = Workspace.LabelMap;
  // Column by column: each cell maps on its own, so the walk follows the
  // grid's x-major layout.
  for (int x = 1; x <= width - 2; ++x) {
    MapLabelledCells(&LabelCell(x, 0), 1, height - 2, map);  // LabelMap[0] is 0
  }
}

void RenumberInRasterOrder(const TBitmap& image) {
  auto& map = Workspace.LabelMap;
  for (std::int32_t i = 1; i <= Workspace.LabelCount; ++i) map[i] = -1;

  std::int32_t next = 1;
  // Row by row: the numbers follow the raster order of each group's first
  // cell. A white pixel's cell is 0 (cleared, never labelled), so only the
  // cells of non-white pixels are read from the column-major grid.
  const int width = image.Width();
  const int height = image.Height();
  for (int y = 1; y <= height - 2; ++y) {
    const std::uint32_t* row = image.Row(y);
    const int end = width - 1;
    for (int x = NextNonWhite(row, 1, end); x < end; x = NextNonWhite(row, x + 1, end)) {
      const std::int32_t label = LabelCell(x, y);
      if (label != 0 && map[label] == -1) map[label] = next++;
    }
  }
  map[0] = 0;
  Workspace.LabelCount = next;
}
