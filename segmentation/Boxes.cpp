// The box step and the average-width step: one inclusive bounding box per
// component from the labelled cells, and the truncated mean of MaxX - MinX.
#include <cstdint>

#include "core/ExtendedMath.h"
#include "core/Workspace.h"
#include "segmentation/Segmentation.h"

void ComputeAverageWidth() {
  // Accumulated in AverageWidth itself: a failed division leaves the sum, 0.
  Workspace.AverageWidth = 0;
  for (std::int32_t i = 1; i < Workspace.LabelCount; ++i) {
    const ComponentBox& box = Workspace.BoxTable[i];
    Workspace.AverageWidth += box.MaxX - box.MinX;
  }
  Workspace.AverageWidth = DivideWhole(Workspace.AverageWidth, Workspace.LabelCount - 1);
}
