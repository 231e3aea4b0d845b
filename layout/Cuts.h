// Touching letters cut apart.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// CutTouchingMarks(marks, glyphs, measure, score, cuts)
// glyphs: one line's scored glyphs, left to right. A glyph at least 0.8
// letter heights wide that is wider than 1.2 letter heights, or that the
// classifier rejects or scores below the page's median by more than the
// spread, is tried cut into two parts at the ends and middles of the
// thinnest stretches of columns that cross one short run of ink, and into
// three where it is wide enough for three letters.
// The cut whose weakest part scores best is kept when that part scores
// better than the whole by half the spread; its parts replace the glyph
// and the cut is added to cuts.
void CutTouchingMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                      const MarkScorer& score, std::vector<MarkCut>& cuts);
