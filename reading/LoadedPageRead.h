// The exact reading of the page already in WorkImage: the window's read,
// keeping each component's invariants for the outputs that show them.
#pragma once

#include <vector>

#include "core/Workspace.h"

// ReadLoadedPage()
// Segmentation then classification over WorkImage, exactly as the read
// button runs them; returns the invariants the classifier computed, entry i
// for component i + 1 in reading order. Afterwards BoxTable, LabelCount,
// AverageWidth and ResultText hold the read. A page with no mark reads as
// empty text (LabelCount 1, no invariants), where the window stops with
// "Division by zero". A page over MaxImageSide is read in label cells sized
// for it (PageLabelCells). Other errors are the stages' own.
std::vector<HuFeatures> ReadLoadedPage();
