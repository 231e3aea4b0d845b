// The box step and the average-width step: one inclusive bounding box per
// component from the labelled cells, and the truncated mean of MaxX - MinX.
#include <cstdint>

#include "core/ExtendedMath.h"
#include "core/Workspace.h"
#include "segmentation/CurrentImage.h"
#include "segmentation/LabelledCells.h"
#include "segmentation/Segmentation.h"

void ComputeBoxes() {
  const TBitmap& image = CurrentWorkImage();
  const int width = image.Width();
  const int height = image.Height();
  // Min and max do not depend on the visiting order, so the walk follows
  // the grid's x-major layout, a run of equal cells at a time.
  for (int x = 1; x <= width - 2; ++x) {
    ForEachLabelRun(&LabelCell(x, 0), 1, height - 2, [x](int runFirst, int runLast, std::int16_t label) {
      WidenBox(Workspace.BoxTable[static_cast<std::size_t>(label)], x, runFirst, runLast);
    });
  }
}

void ComputeAverageWidth() {
  // Accumulated in AverageWidth itself: a failed division leaves the sum, 0.
  Workspace.AverageWidth = 0;
  for (std::int32_t i = 1; i < Workspace.LabelCount; ++i) {
    const ComponentBox& box = Workspace.BoxTable[i];
    Workspace.AverageWidth += box.MaxX - box.MinX;
  }
  Workspace.AverageWidth = DivideWhole(Workspace.AverageWidth, Workspace.LabelCount - 1);
}
