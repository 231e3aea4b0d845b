// The read operation's first stages over Workspace.WorkImage: labeling of
// the eight-connected non-white groups, one box per component, the average
// box width, the reading-order keys and the sort.
#pragma once

#include <cstdint>

#include "core/ReadProgress.h"

// SegmentWorkImage(progress)
// Steps 1 to 13 of a read, in order: clear the grid, reset the tables,
// progress range (Min 1, then Max H), the raster pass with its row counter,
// resolution, relabelling and renumbering, then ComputeBoxes,
// ComputeAverageWidth, AssignReadingOrder and SortComponents.
// Errors: the progress range error for an image of height 0, "Division by
// zero" when there is no component, TextTooManyMarks when a 3000th label
// would be needed, TextImageTooLarge for an image over MaxImageSide (refused
// before anything is touched). A missing WorkImage reads as an empty one.
void SegmentWorkImage(ReadProgress& progress);

// MergeLabels(first, second, count)
// Records in LabelMap that two labels belong to one group and returns the
// smaller. count is the current LabelCount; only entries 1 .. count-1 are
// scanned. Labels lie in 0 .. count-1 and count <= MaxLabels.
// Example: LabelMap {0,1,2}, MergeLabels(2, 1, 3) -> 1, LabelMap {0,1,1}.
std::int32_t MergeLabels(std::int32_t first, std::int32_t second, std::int32_t count);

// The later steps, also callable one by one.
void ComputeBoxes();         // box step: BoxTable[1 .. LabelCount-1] bounds from LabelGrid
void ComputeAverageWidth();  // AverageWidth; "Division by zero" with no component
void AssignReadingOrder();   // OrderKey of BoxTable[1 .. LabelCount-1]
void SortComponents();       // bubble sort of BoxTable[1 .. LabelCount-1] by OrderKey, stable
