// Word gaps from the line's own gaps.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// WordGapThreshold(gaps, letterHeight)
// The gap (columns of white between two glyphs' boxes) from which a gap
// is a word gap, for one line: the sorted gaps split in two where the
// classes lie furthest apart for their sizes, at the middle of the step
// there; only steps of at least two columns whose middle lies between a
// fifth and three quarters of the letter height count. Without
// one, 0.4 letter heights, which no letter gap of a printed line reaches.
// Example: gaps 2 3 3 14 2 on letters 40 high give 8.5.
double WordGapThreshold(std::vector<std::int32_t> gaps, std::int32_t letterHeight);

// MarkWordGaps(marks, glyphs, measure)
// Sets StartsWord on the first glyph and after each word gap. A gap is
// measured between the glyphs' ink in the line's core rows, so a hook
// reaching under the letter before (J) or a tail under the next (Q) does
// not close it; a glyph without ink there keeps its box.
void MarkWordGaps(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure);
