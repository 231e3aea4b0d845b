// What the page stage reads as one letter: a mark, a mark's columns cut
// from it, or marks joined, and the text lines and words they make.
#pragma once

#include <cstdint>
#include <vector>

#include "core/MarkScore.h"
#include "segmentation/InkRuns.h"

// Columns X0 .. X1 of one mark; a whole mark spans its box.
struct MarkPiece {
  std::uint32_t Mark = 0;
  std::int32_t X0 = 0;
  std::int32_t X1 = 0;
};

struct Glyph {
  std::vector<MarkPiece> Pieces;
  PageBox Box;             // of the pieces' ink
  MarkScore Score;
  bool StartsWord = false;  // a word gap (or the line's start) before it
};

struct TextLine {
  PageBox Box;
  std::vector<Glyph> Glyphs;  // left to right
};

// One mark cut into parts, one join of marks: what the stage changed, for
// the outputs that show it.
struct MarkCut {
  PageBox Whole;
  std::vector<PageBox> Parts;
};
struct MarkJoin {
  std::vector<PageBox> Marks;
  PageBox Joined;
};

struct PageLayout {
  std::vector<TextLine> Lines;  // top to bottom
  std::vector<MarkCut> Cuts;
  std::vector<MarkJoin> Joins;
  std::vector<PageBox> Specks;  // marks dropped
};

// What the text shows for a glyph the classifier rejects (no capital
// letter), as the refined classifier's own reading does.
inline constexpr char RejectedCharacter = '~';

// GlyphCharacter(glyph, rejects): 'A' + its letter, or RejectedCharacter
// for a rejected glyph when rejects is true.
char GlyphCharacter(const Glyph& glyph, bool rejects);

// WholeMark(marks, m): the glyph of mark m alone, unscored.
Glyph WholeMark(const InkMarks& marks, std::uint32_t m);

// GlyphPixels(marks, glyph): the glyph's ink in its box, the form the
// classifier scores.
MarkPixels GlyphPixels(const InkMarks& marks, const Glyph& glyph);

// PiecesBox(marks, pieces): the box of the pieces' ink (empty when none).
PageBox PiecesBox(const InkMarks& marks, const std::vector<MarkPiece>& pieces);
