// Broken letters joined, specks dropped.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// JoinBrokenMarks(marks, glyphs, measure, score, joins)
// glyphs: one line's scored glyphs, left to right. A glyph lower than
// three quarters of the letter height is tried joined with each glyph
// whose columns overlap or lie within a sixth of the letter height of its
// own; the best-scoring join is kept when it scores better than the larger
// of the two alone, and is tried again in turn. Each kept join is added
// to joins.
void JoinBrokenMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                     const MarkScorer& score, std::vector<MarkJoin>& joins);

// DropSpecks(glyphs, measure, specks)
// Removes the glyphs whose width and height are both under a third of the
// letter height (no capital is that small) and adds their boxes to specks.
void DropSpecks(std::vector<Glyph>& glyphs, const LineMeasure& measure, std::vector<PageBox>& specks);
