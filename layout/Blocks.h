// Blocks of text (columns, paragraphs, titles, table cells) from the white
// space between them, in the order a person reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/Rules.h"
#include "segmentation/InkRuns.h"

struct MarkBlock {
  PageBox Box;                       // of its letter-sized marks
  std::vector<std::uint32_t> Marks;  // all its marks, small ones included
};

// What the white space of a page measures, in pixels.
struct PageSpacing {
  std::int32_t LetterHeight = 0;  // median height of the marks that are not rules
  std::int32_t LineGap = 0;       // typical white between a line and the next (0: one line)
};

// MeasureSpacing(marks, isRule): the page's letter height and the typical
// gap between lines, from the nearest letter-sized mark below each one in
// the same stretch of columns.
PageSpacing MeasureSpacing(const InkMarks& marks, const std::vector<bool>& isRule);

// FindBlocks(marks, rules, spacing)
// The page cut where white runs all the way across a part of it, as often
// as it goes (at most MaxBlockDepth cuts deep); the letter-sized marks
// decide where (at least half the letter height), rules and small marks
// follow. A part is cut, in this order of preference:
// - across, at every gap that holds a horizontal rule over most of its width
//   (the rows of a ruled table), pieces top to bottom;
// - down, at every white column band at least ColumnGapHeights letter
//   heights wide (ShortColumnGapHeights in a part of one or two lines, so
//   the word gaps of a line never split it) or holding a vertical rule over
//   most of its height, pieces left to right; but where the pieces are a
//   table's columns (the same rows of one line, level, ragged), across at
//   every row instead, each row then cut into its cells;
// - across, at every gap wider than the page's line gap by BlockGapFactor
//   and at least a letter high, pieces top to bottom; but not at a gap at
//   most two lines high where the pieces above and below still share a
//   gutter (a paragraph ending within its column; weighed only where the
//   part has at most MaxWeighedCuts such gaps).
// A part none of them cuts is a block. A small mark goes to the block
// whose box holds its middle, else the nearest. Rules belong to none.
// Example: two columns of lines under a full-width title give the title,
// then the left column, then the right.
std::vector<MarkBlock> FindBlocks(const InkMarks& marks, const PageRules& rules, const PageSpacing& spacing);

inline constexpr int MaxBlockDepth = 48;
inline constexpr double ColumnGapHeights = 1.5;
inline constexpr double ShortColumnGapHeights = 3.0;
inline constexpr double BlockGapFactor = 1.5;
inline constexpr double MinTextFill = 0.7;
inline constexpr std::size_t MaxWeighedCuts = 64;
