// SegmentWorkImage: steps 1 to 13 of a read, in their fixed order, from a
// cleared label grid to BoxTable sorted in reading order.
#include "segmentation/Segmentation.h"

#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "segmentation/CurrentImage.h"
#include "segmentation/LabelingSteps.h"

void SegmentWorkImage(ReadProgress& progress) {
  const TBitmap& image = CurrentWorkImage();
  const int width = image.Width();
  const int height = image.Height();
  // LabelGrid has MaxImageSide cells each way; a larger image can still be
  // in WorkImage after a refused load, so it is refused here too, unless
  // the label cells were given room for it (UseLabelCells).
  if (width > LabelCells.Columns || height > LabelCells.ColumnLength) throw Exception(TextImageTooLarge);

  ClearLabelGrid(width, height);
  ResetLabelTables();
  Workspace.LabelCount = 1;
  progress.SetMin(1);
  progress.SetMax(height);  // height 0 fails here with the range error

  LabelInnerRegion(image, progress);
  ResolveLabels();
  CollectGroups();  // with the box step, per group
  RenumberByFirstCells();
  RelabelToComponentNumbers(width, height);

  ComputeAverageWidth();
  AssignReadingOrder();
  SortComponents();
}
