// The refined reading's page stage: from the page's marks to text lines of
// words of scored letters, touching marks cut, broken ones joined and
// specks dropped. It asks the classifier about pixels only, through the
// scorer, and knows nothing of its features.
#pragma once

#include <string>

#include "core/Characters.h"
#include "layout/Glyph.h"
#include "layout/PageBudget.h"

// LayOutPage(marks, score, set, budget)
// Lines (GroupLines), each line's levels from its marks' boxes
// (EstimateLineLevels) and its marks scored whole against them, then per
// line broken marks joined (JoinBrokenMarks); for capitals every speck
// dropped (DropSpecks) and touching marks cut (CutTouchingMarks); for every
// character, touching marks cut, then the parts of one character joined
// and the specks no character reads dropped (JoinCharacterParts,
// DropUnreadSpecks); word gaps marked
// (MarkWordGaps) and, for every character, the bars and rings read by
// their words (ReadByWord). Small marks near no line are specks. The
// scores' median and spread, against which cuts are judged, are the page's
// letter-sized marks'. A line left without a glyph is dropped. Every score
// is counted against budget (PageBudget.h): lines are scored in order,
// each whole or not at all, and the lines past the budget are not read;
// once it is spent no more joins or cuts are tried. CutBy and CutNote then
// say what was left out.
PageLayout LayOutPage(const InkMarks& marks, const LineMarkScorer& score, CharacterSet set = CharacterSet::Every,
                      const PageBudget& budget = {});

// LayoutText(layout, oneLine, rejects)
// The characters (GlyphText), a space before each word but a line's
// first, and the lines joined by '\n' (by ' ' with oneLine); no newline at
// the end. Example: lines "AB C" and "D" give "AB C\nD", or "AB C D" in
// one line.
std::string LayoutText(const PageLayout& layout, bool oneLine, bool rejects = true);
