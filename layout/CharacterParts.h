// The parts of one character joined: the dot over an i or a j, the two
// dots of a colon, the dot and comma of a semicolon, the stroke and dot of
// ! and ?, the two bars of =, the two strokes of a double quote, the rings
// and bar of a per cent sign. Small marks near another mark are tried
// joined with it, and only the classifier's reading says whether the join
// is one character.
#pragma once

#include <vector>

#include "layout/Glyph.h"
#include "layout/LineMeasure.h"

// JoinCharacterParts(marks, glyphs, measure, score, joins)
// glyphs: one line's scored glyphs, left to right. A glyph shorter than
// three quarters of the letter height is tried joined with each nearby
// glyph whose columns overlap its own or lie within a third of the letter
// height of them; then, when no pair reads so, with two of them. A join is
// kept when the classifier reads it, not rejected, as a character drawn in
// that many pieces (Characters' Pieces) with confidence 90 or more (when
// every part is short), or
// scores no worse than the page's median by twice its spread, or than its
// weakest part by the spread; the best is kept and the glyph is tried again. Each kept join
// is added to joins. A dot no join takes, above the middle of a glyph
// twice its width or more (an i touching its neighbour: in, li), cuts that
// glyph at a column within two dots' widths of the dot's edges when the
// part under the dot (wholly below it) with the dot reads as a character of
// two pieces and the other part as a character no worse than the page's
// median by twice the spread; the cut is added to cuts.
void JoinCharacterParts(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure,
                        const MarkScorer& score, std::vector<MarkJoin>& joins, std::vector<MarkCut>& cuts);

// DropUnreadSpecks(glyphs, measure, specks)
// Removes the glyphs under a third of the letter height each way that the
// classifier rejects (a period or a comma is read, a speck of dirt is not)
// and adds their boxes to specks.
void DropUnreadSpecks(std::vector<Glyph>& glyphs, const LineMeasure& measure, std::vector<PageBox>& specks);
