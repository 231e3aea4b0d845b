// Text lines from the marks' vertical extents.
#pragma once

#include <cstdint>
#include <vector>

#include "segmentation/InkRuns.h"

struct MarkLine {
  std::int32_t Top = 0;     // the line's core: where its letter-sized marks
  std::int32_t Bottom = 0;  // mostly lie, a hanging tail left out
  std::vector<std::uint32_t> Marks;  // left to right
};

struct LineGrouping {
  std::vector<MarkLine> Lines;  // top to bottom
  std::vector<std::uint32_t> Strays;  // small marks near no line
  std::int32_t LetterHeight = 0;  // the page's typical letter height
};

// GroupLines(marks)
// Letter-sized marks (at least three quarters of the page's median mark
// height) form lines: a mark joins the line whose core it overlaps by more
// than half its own height or of the core's, else starts a line; the core
// is the median top and bottom of its marks, so a hanging Q or a tall mark
// stays in its line without widening it. Short marks (half to three
// quarters: quotes, dashes) go to the nearest line whose core, grown by
// half its height, holds their middle, else form lines of their own the
// same way. Smaller marks go to the line whose core, grown by half its
// height, holds their middle; the rest are strays. Lines are ordered by
// their core's top and their marks by left edge.
LineGrouping GroupLines(const InkMarks& marks);

// GroupLines(marks, part): the same over the marks of part alone (a block),
// their median height its own.
LineGrouping GroupLines(const InkMarks& marks, std::vector<std::uint32_t> part);
