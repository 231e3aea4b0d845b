// What the refined reading knows of a mark: the seven invariants as signed
// roots, the log proportion of its box and its ink grid, all computed from the
// mark's own pixels, so a mark gives the same numbers whether it comes from
// the window's components, the page stage or the model builder.
#pragma once

#include <array>

#include "core/Workspace.h"
#include "recognition/refined/InkGrid.h"
#include "core/MarkScore.h"

inline constexpr int RootCount = 7;
inline constexpr int ProportionIndex = RootCount;        // the one proportion value
inline constexpr int GridStart = RootCount + 1;      // the grid's first cell
inline constexpr int MaxFeatureCount = GridStart + MaxGridSide * MaxGridSide;

// FeatureCount(side): 7 roots, the proportion and side x side grid cells.
constexpr int FeatureCount(int side) { return GridStart + side * side; }

struct MarkFeatures {
  int Count = 0;  // FeatureCount of the grid side; 0 for a mark without ink
  int InkWidth = 0;   // the ink's box
  int InkHeight = 0;
  std::array<float, MaxFeatureCount> Values{};
};

// ComputeMarkFeatures(mark, side): the invariants by the program's own
// routine over the mark's ink (on a bitmap of its own, so other marks'
// ink never counts), then the proportion and the side x side grid of the ink's
// box. A mark with no ink, or whose Ink does not hold Width x Height
// entries, gets Count 0. 1 <= side <= MaxGridSide. invariants, when
// given, gets phi1..phi7 (slots 1..7) as computed, untouched without ink.
MarkFeatures ComputeMarkFeatures(const MarkPixels& mark, int side, HuFeatures* invariants = nullptr);
