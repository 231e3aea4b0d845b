// The labeling steps of a read (clear, reset, raster pass, resolution,
// relabelling, renumbering), each a plain function over Workspace. Only
// SegmentWorkImage calls them, in the order they are declared here.
#pragma once

#include "core/ReadProgress.h"
#include "platform/Bitmap.h"

// ClearLabelGrid(width, height)
// Sets LabelGrid cells (x, y) with x < width, y < height to 0; the cells
// outside keep what an earlier, larger image left. Sides <= MaxImageSide.
void ClearLabelGrid(int width, int height);

// ResetLabelTables()
// BoxTable[1 .. MaxLabels-1] to the empty box (OrderKey kept) and
// LabelMap[i] = i for the same entries; entry 0 of both untouched.
void ResetLabelTables();

// LabelInnerRegion(image, progress)
// The raster pass over rows 1 .. H-2, columns 1 .. W-2: sets the position
// and the row counter "<y>  " per row and gives each non-white pixel its
// provisional label. LabelCount is the next label; a 3000th label stops the
// read with TextTooManyMarks before anything is written past the tables.
void LabelInnerRegion(const TBitmap& image, ReadProgress& progress);

// ResolveLabels()
// LabelCount becomes the highest provisional label; then, from it down to
// 0, LabelMap[n] = LabelMap[LabelMap[LabelMap[n]]].
void ResolveLabels();

// RelabelFindingGroups(width, height)
// The first relabelling: each inner cell becomes LabelMap[cell], its group,
// and the raster position of each group's first cell and the group's box
// are noted for RenumberByFirstCells.
void RelabelFindingGroups(int width, int height);

// RenumberByFirstCells()
// Gives each group the first relabelling met its final number, 1, 2, ...
// in the raster order of the groups' first cells, in LabelMap (labels 1 ..
// LabelCount that no cell holds get -1), and sets the bounds of
// BoxTable[number] to the group's box; LabelCount becomes the components
// plus 1. The same numbers as a raster walk numbering each label on sight.
void RenumberByFirstCells();

// RelabelToComponentNumbers(width, height)
// The second relabelling: each inner cell becomes LabelMap[cell], its
// component number.
void RelabelToComponentNumbers(int width, int height);
