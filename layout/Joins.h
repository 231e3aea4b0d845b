// Broken letters joined, specks dropped.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// JoinBrokenMarks(marks, glyphs, measure, score, joins)
// glyphs: one line's scored glyphs, left to right. A glyph lower than
// three quarters of the letter height, or narrower than three fifths of
// it, is tried joined with each of its six nearest glyphs either side
// whose columns overlap or lie within a sixth of the letter height of its
// own (a speck with no other speck). When one of the two is
// rejected or scores below the page's median by twice the spread, the join
// must score better than that one by half the spread; otherwise, and
// always for a speck (under a third of the letter height each way), a
// short glyph's join must score better than the larger of the two alone
// and a narrow one is not joined. Scores are compared rejected or not, but
// a join the classifier rejects is kept only between two pieces neither
// of which is letter-sized. The best join is kept and each kept join is
// added to joins. A glyph joins at most once and each pair's join is scored
// once: the cost is that of the pairs' boxes, whatever the line holds.
void JoinBrokenMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                     const MarkScorer& score, std::vector<MarkJoin>& joins);

// DropSpecks(glyphs, measure, specks)
// Removes the glyphs whose width and height are both under a third of the
// letter height (no capital is that small) and adds their boxes to specks.
void DropSpecks(std::vector<Glyph>& glyphs, const LineMeasure& measure, std::vector<PageBox>& specks);
