// Measurements on a page's grey levels that choose how it is made black
// and white: Otsu's threshold and how much the background's light varies.
#pragma once

#include <array>
#include <cstdint>

using GreyHistogram = std::array<std::uint64_t, 256>;

struct OtsuSplit {
  int Threshold = 0;        // levels below it are ink, it and above background
  double Separation = 0.0;  // between-class over total variance, 0 .. 1
};

// OtsuThreshold(histogram)
// The split of the levels into ink and background that leaves the most
// variance between the two (Otsu 1979). A histogram of one level (or
// none) gives Threshold 0, Separation 0: every pixel background. Where
// several splits leave the same (an empty gap between ink and
// background), the threshold lies in the gap's middle.
// Example: half the pixels at 20, half at 220 -> Threshold 120, Separation 1.
OtsuSplit OtsuThreshold(const GreyHistogram& histogram);

// MidwayThreshold(histogram, split)
// Halfway between the most common level of the ink (below split's
// threshold) and that of the background (from it on): the level at which
// a blurred or anti-aliased stroke edge is half ink, as a one-bit drawing
// of the same page would cut it. Otsu's threshold leans towards the larger
// class, the background, and thickens strokes.
// Example: peaks at 40 and 220 -> 130.
int MidwayThreshold(const GreyHistogram& histogram, const OtsuSplit& split);

// InkRankMidwayThreshold(histogram, split, percent)
// Halfway between the level under which percent % of the ink (the levels
// below split's threshold) lies and the background's most common level.
// On a blurred scan most ink pixels are a stroke's soft edges, whose most
// common level lies close to the paper: MidwayThreshold would take nearly
// every edge for ink and join the letters, where a low rank of the ink
// finds the strokes' solid middles.
// Example: ink spread evenly over 40 .. 199, percent 10 (ink level 56),
// background at 240 -> 148.
int InkRankMidwayThreshold(const GreyHistogram& histogram, const OtsuSplit& split, int percent);

// BackgroundSpread(levels, width, height, stride)
// The light of a page's background, measured on a 6 x 6 grid of tiles:
// in each tile the level below which 90 % of its pixels lie (text covers
// far less of a tile than that), and the spread is the brightest tile's
// level minus the darkest's. 0 for an evenly lit page; levels are 8-bit
// grey, row y at levels + y * stride.
int BackgroundSpread(const std::uint8_t* levels, int width, int height, int stride);
