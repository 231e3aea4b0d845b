// Touching letters cut apart.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// CutTouchingMarks(marks, glyphs, measure, score, cuts)
// glyphs: one line's scored glyphs, left to right. A glyph at least 0.8
// letter heights wide that is wider than 1.2 letter heights, or that the
// classifier rejects or scores below the page's median by more than three
// spreads, is tried parted into two to four letters at its cut columns:
// the ends and middles of the thinnest stretches of columns that cross one
// short run of ink, and the deepest valleys of its column sums (at most 12
// columns, so at most 91 parts scored a glyph). Of all the partings into
// parts of 0.2 to 1.5 letter heights' width, the one whose weakest part
// scores best is kept (more parts only when that beats fewer by half the
// spread) when its weakest part scores better than the whole by half the
// spread; its parts replace the glyph and the cut is added to cuts.
void CutTouchingMarks(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                      const MarkScorer& score, std::vector<MarkCut>& cuts);
