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
// fifth and three quarters of the letter height count, and only where the
// classes' means lie apart by MinWordGapRatio. Where no step is
// that wide, the best split at a one-column step counts when it explains
// at least MinTwoGapShare of the gaps' variance and its classes' means lie
// two columns apart (two sizes of gap in small type). Without either,
// 0.4 letter heights, which no letter gap of a printed line reaches; or,
// on a line of MinGapsForOneClass gaps or more that lie within
// MaxOneClassSpread of their mean of each other, past its widest gap: its
// gaps are all of one kind, a word's letters, however loosely set.
// Example: gaps 2 3 3 14 2 on letters 40 high give 8.5.
double WordGapThreshold(std::vector<std::int32_t> gaps, std::int32_t letterHeight);

// MinTwoGapShare: evenly spread gaps explain 0.75 of their variance by
// their best split; a line of letter and word gaps more (0.78 on a 9 pt
// Liberation Sans Narrow line at 150 dpi, whose letter gaps reach 3
// columns and word gaps start at 3).
inline constexpr double MinTwoGapShare = 0.77;

// MinWordGapRatio: a split counts only where the wider gaps' mean is at
// least this many times the narrower ones' and a column more (a line of
// letters alone, its gaps spread from 0 to 13 columns with a step of two
// at 10, splits nowhere).
inline constexpr double MinWordGapRatio = 1.8;
inline constexpr std::size_t MinGapsForOneClass = 3;
inline constexpr double MaxOneClassSpread = 0.5;

// MonospacedPitch(centres)
// The pitch of a monospaced line from its glyphs' middles (left to right):
// the mean of the steps between neighbours within 15 % of the step a third
// of the way up the sorted steps, when
// at least MinPitchShare of the steps narrower than MinSpacePitches of it
// (letter to letter, not across a space of any width) lie within
// MaxPitchSpread of it (or up to a pixel, MaxSmallPitchSpread of a small
// pitch) and there are MinPitchSteps such steps, and no step lies between
// MinSpacePitches and MinMonospacedSpace of it; else 0 (proportional type, whose letters' widths vary more).
// Example: middles 5 15 25 35 55 65 give 10.
double MonospacedPitch(const std::vector<double>& centres);

inline constexpr std::size_t MinPitchLetters = 6;
inline constexpr double MinPitchShare = 0.75;
inline constexpr double MaxPitchSpread = 0.06;
inline constexpr double MaxSmallPitchSpread = 0.08;
inline constexpr std::size_t MinPitchSteps = 4;
inline constexpr double MinMonospacedSpace = 1.75;
inline constexpr double MinSpacePitches = 1.25;

// MarkWordGaps(marks, glyphs, measure)
// Sets StartsWord on the first glyph and after each word gap. A gap is
// measured between the glyphs' ink in the line's core rows, so a hook
// reaching under the letter before (J) or a tail under the next (Q) does
// not close it; a glyph without ink there keeps its box. On a monospaced
// line (MonospacedPitch) a gap is a word gap only where the middles of
// its glyphs lie MinSpacePitches or more apart: a space is a whole cell,
// where a narrow letter's wide bearings leave its middle a pitch from the
// next. (A short line of capitals of even widths may pass for monospaced;
// its spaces still lie 1.3 pitches apart and more.)
void MarkWordGaps(const InkMarks& marks, std::vector<Glyph>& glyphs, const LineMeasure& measure);
