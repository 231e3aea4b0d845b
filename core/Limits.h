#pragma once

// Side of LabelGrid and the largest width and height of an image to read.
inline constexpr int MaxImageSide = 2000;
// Entries of LabelMap and BoxTable; entry 0 is the background, so labels
// run from 1 to MaxLabels - 1.
inline constexpr int MaxLabels = 3000;
// One template per capital letter A to Z.
inline constexpr int TemplateCount = 26;
