// What the refined reading knows of a mark: the seven invariants as signed
// roots, the log proportion of its box and its ink grid, all computed from the
// mark's own pixels, so a mark gives the same numbers whether it comes from
// the window's components, the page stage or the model builder; then where
// its ink lies against its line (top and bottom above the baseline, and its
// width, as shares of the line's upper level), which tells a comma from an
// apostrophe and an o from an O.
#pragma once

#include <array>

#include "core/LineLevels.h"
#include "core/Workspace.h"
#include "recognition/refined/InkGrid.h"
#include "core/MarkScore.h"

inline constexpr int RootCount = 7;
inline constexpr int ProportionIndex = RootCount;        // the one proportion value
inline constexpr int GridStart = RootCount + 1;      // the grid's first cell
inline constexpr int LineFeatureCount = 3;            // top, bottom, width
inline constexpr int MaxFeatureCount = GridStart + MaxGridSide * MaxGridSide + LineFeatureCount;

// LineStart(side): the first line feature, after the grid.
constexpr int LineStart(int side) { return GridStart + side * side; }

// FeatureCount(side): 7 roots, the proportion, side x side grid cells and
// the three line features.
constexpr int FeatureCount(int side) { return LineStart(side) + LineFeatureCount; }

struct MarkFeatures {
  int Count = 0;  // FeatureCount of the grid side; 0 for a mark without ink
  int InkWidth = 0;   // the ink's box
  int InkHeight = 0;
  std::array<float, MaxFeatureCount> Values{};
};

// ComputeMarkFeatures(mark, side, line): the invariants by the program's own
// routine over the mark's ink (on a bitmap of its own, so other marks'
// ink never counts), then the proportion and the side x side grid of the ink's
// box, then the line features against line (the mark's Left/Top place its
// pixels on the page). A line not Known() is taken as the mark's own: a
// capital standing on its baseline. A mark with no ink, or whose Ink does
// not hold Width x Height entries, gets Count 0. 1 <= side <= MaxGridSide.
// invariants, when given, gets phi1..phi7 (slots 1..7) as computed,
// untouched without ink.
MarkFeatures ComputeMarkFeatures(const MarkPixels& mark, int side, const LineLevels& line,
                                 HuFeatures* invariants = nullptr);

// LineFeatures(inkTop, inkBottom, inkWidth, line, out): the three line
// features of ink whose top row is inkTop and whose bottom edge (the row
// under its last) is inkBottom, page rows.
void LineFeatures(double inkTop, double inkBottom, int inkWidth, const LineLevels& line, float* out);
