// The read operation's first stages over Workspace.WorkImage: labeling of
// the eight-connected non-white groups, one box per component, the average
// box width, the reading-order keys and the sort.
#pragma once

#include <cstdint>

#include "core/ReadProgress.h"

// SegmentWorkImage(progress)
// Steps 1 to 13 of a read, in order: clear the grid, reset the tables,
// progress range (Min 1, then Max H), the raster pass with its row counter,
// resolution, relabelling and renumbering, then the box step (done per
// group from what the raster pass noted of each label: the inclusive
// bounds of its cells), ComputeAverageWidth, AssignReadingOrder and
// SortComponents.
// Errors: the progress range error for an image of height 0, "Division by
// zero" when there is no component, TextTooManyMarks when a 3000th label
// would be needed, TextImageTooLarge for an image larger than the label
// cells hold (LabelCells: MaxImageSide each way unless given more; refused
// before anything is touched). A missing WorkImage reads as an empty one.
void SegmentWorkImage(ReadProgress& progress);

// MergeLabels(first, second, count)
// Records in LabelMap that two labels belong to one group and returns the
// smaller. count is the current LabelCount; only entries 1 .. count-1 are
// scanned. Labels lie in 0 .. count-1 and count <= MaxLabels.
// Example: LabelMap {0,1,2}, MergeLabels(2, 1, 3) -> 1, LabelMap {0,1,1}.
std::int32_t MergeLabels(std::int32_t first, std::int32_t second, std::int32_t count);

// The later steps, also callable one by one, in this order.

// ComputeAverageWidth()
// AverageWidth = sum of MaxX - MinX over BoxTable[1 .. LabelCount-1],
// divided by LabelCount-1 with the remainder dropped. With no component
// it fails with "Division by zero" and leaves AverageWidth 0.
// Example: widths 10, 11, 12 give 11; widths 10, 11 give 10.
void ComputeAverageWidth();

// AssignReadingOrder()
// Reads BoxTable[1 .. LabelCount-1] and WorkImage; writes only OrderKey:
// trunc(1.5 * (W * row)) + cx, row counted in line pitches from the first
// non-white row. When no white row follows the first line inside the image
// the second line is taken to start at H, so every component is in line 0.
// Example: W 100, top 10, second line 40, box (2,40)-(8,60): key 155.
void AssignReadingOrder();

// SortComponents()
// Stable sort of BoxTable[1 .. LabelCount-1] by OrderKey, whole records:
// ascending keys, equal keys in their earlier order (the order a bubble sort
// swapping only on a strictly greater key gives). Entry 0 and entries from
// LabelCount on are not touched. Allocates nothing.
void SortComponents();
