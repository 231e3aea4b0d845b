// The labeling steps of a read (clear, reset, raster pass, resolution,
// groups, renumbering, relabelling), each a plain function over Workspace. Only
// SegmentWorkImage calls them, in the order they are declared here.
#pragma once

#include <array>
#include <cstdint>

#include "core/Limits.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "platform/Bitmap.h"

// What the raster pass notes of each provisional label it hands out: the
// raster position y * LabelCells.Columns + x of its first cell (the cell it was
// made for) and the bounds of every cell given it. Enough to find each
// group's first cell and box without walking the grid again.
struct LabelFootprint {
  std::int32_t FirstCell;
  ComponentBox Box;  // OrderKey unused
};
extern std::array<LabelFootprint, MaxLabels> LabelFootprints;

// ClearLabelGrid(width, height)
// Sets the label cells (x, y) with x < width, y < height to 0; the cells
// outside keep what an earlier, larger image left. Sides within LabelCells.
void ClearLabelGrid(int width, int height);

// ResetLabelTables()
// BoxTable[1 .. MaxLabels-1] to the empty box (OrderKey kept) and
// LabelMap[i] = i for the same entries; entry 0 of both untouched.
void ResetLabelTables();

// LabelInnerRegion(image, progress)
// The raster pass over rows 1 .. H-2, columns 1 .. W-2: sets the position
// and the row counter "<y>  " per row and gives each non-white pixel its
// provisional label, noting each label's footprint. LabelCount is the next
// label; a 3000th label stops the read with TextTooManyMarks before
// anything is written past the tables.
void LabelInnerRegion(const TBitmap& image, ReadProgress& progress);

// ResolveLabels()
// LabelCount becomes the highest provisional label; then, from it down to
// 0, LabelMap[n] = LabelMap[LabelMap[LabelMap[n]]].
void ResolveLabels();

// CollectGroups()
// Each group's first cell and box (a group: the LabelMap entry of the
// provisional labels that resolve to it), from the labels' footprints, for
// RenumberByFirstCells; also keeps which group each label resolved to.
void CollectGroups();

// RenumberByFirstCells()
// Gives each group that holds a cell its final number, 1, 2, ...
// in the raster order of the groups' first cells, in LabelMap (labels 1 ..
// LabelCount that no cell holds get -1), and sets the bounds of
// BoxTable[number] to the group's box; LabelCount becomes the components
// plus 1. The same numbers as a raster walk numbering each label on sight.
void RenumberByFirstCells();

// RelabelToComponentNumbers(width, height)
// The relabelling: each inner cell becomes the component number of the
// group its provisional label resolved to (LabelMap[group] by now).
void RelabelToComponentNumbers(int width, int height);
