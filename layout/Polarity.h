// Blocks of light text on a dark panel in a page of dark text on light:
// the panel's white read as the ink.
#pragma once

#include <cstdint>
#include <vector>

#include "segmentation/InkRuns.h"

// FindPanels(marks, letterHeight)
// The dark panels, in mark order: marks at least MinPanelWidth letter
// heights wide and MinPanelHeight high that fill at least MinPanelFill of
// their box; the MaxPanels largest of them when there are more.
std::vector<std::uint32_t> FindPanels(const InkMarks& marks, std::int32_t letterHeight);

// WithPanelsReversed(marks, panels)
// The marks with each panel, and the marks within its box (the dark
// counters of its light letters), replaced by the white shapes inside it
// (those that do not touch its box's edge), as marks of their own after
// the page's. Example: a black band holding white capitals gives the capitals.
InkMarks WithPanelsReversed(const InkMarks& marks, const std::vector<std::uint32_t>& panels);

inline constexpr double MinPanelWidth = 4.0;
inline constexpr double MinPanelHeight = 1.5;
inline constexpr double MinPanelFill = 0.5;
inline constexpr std::size_t MaxPanels = 64;
