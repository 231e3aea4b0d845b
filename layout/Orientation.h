// Which way up a page lies: the quarter turn that makes its marks read as
// letters, decided from a sample of them.
#pragma once

#include <cstdint>

#include "layout/Glyph.h"

// MaxTurnSample: the letter-sized marks scored each way at most; the
// sampling stops once a turn has SettledTurnVotes votes and leads the
// next by SettledTurnLead.
inline constexpr std::size_t MaxTurnSample = 48;
inline constexpr int SettledTurnVotes = 12;
inline constexpr int SettledTurnLead = 8;

// FindQuarterTurns(marks, score)
// How many quarter turns clockwise (0..3) bring the page upright: each of
// up to MaxTurnSample letter-sized marks, taken evenly through the page,
// is scored turned each way, and votes for the turn under which it scores
// best and is not rejected (until the votes are settled). A turn wins over the page as it lies only by
// twice the upright votes and at least a third of the sample. Example: a
// page turned a quarter counter-clockwise gives 1.
int FindQuarterTurns(const InkMarks& marks, const MarkScorer& score);

// LinesLookUpsideDown(layout)
// Whether the lines read stand on their heads. Letters stand on one line
// (the baseline) while their tops are at two or three heights (x-height,
// ascenders, capitals); lower case turned half round reads as letters too
// (u for n, p for d), but then the tops line up and the bottoms do not.
// Over the lines of at least eight glyphs, the glyphs whose tops lie within
// an eighth of the median height of one another (at most, per line) against
// those whose bottoms do: true when the tops lead by MinUpsideDownLead and
// UpsideDownLeadPercent of the glyphs. Capitals and digits, which line up
// both ways, leave the page as it is. Example: a paragraph of prose read
// upside down has about a quarter more tops aligned than bottoms: true.
inline constexpr int MinUpsideDownLead = 12;
inline constexpr int UpsideDownLeadPercent = 15;
bool LinesLookUpsideDown(const PageLayout& layout);

// TurnedClockwise(pixels, quarters): the mark turned clockwise by that many quarters.
MarkPixels TurnedClockwise(const MarkPixels& pixels, int quarters);

// UnturnBox(box, quarters, width, height)
// The box of a page turned clockwise by quarters (whose size is width x
// height before the turn) on the page before the turn.
PageBox UnturnBox(const PageBox& box, int quarters, int width, int height);

// UnturnLayout(layout, quarters, width, height): every box of the layout
// back on the page before the turn, Orientation set to the turn it undid
// (a page turned a quarter counter-clockwise before it was read is 270).
void UnturnLayout(PageLayout& layout, int quarters, int width, int height);
