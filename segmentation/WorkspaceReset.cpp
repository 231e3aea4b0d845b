// Steps 1 and 2 of a read: the label grid cleared over the image's area and
// the label and box tables set back to their starting values.
#include <algorithm>

#include "core/Limits.h"
#include "core/Workspace.h"
#include "segmentation/LabelingSteps.h"

void ClearLabelGrid(int width, int height) {
  // x-major: the cells of one column are one contiguous run.
  for (int x = 0; x < width; ++x) {
    std::int16_t* column = &LabelCell(x, 0);
    std::fill(column, column + height, std::int16_t{0});
  }
}

void ResetLabelTables() {
  for (int i = 1; i < MaxLabels; ++i) {
    ResetBounds(Workspace.BoxTable[i]);
    Workspace.LabelMap[i] = i;
  }
}
