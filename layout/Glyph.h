// What the page stage reads as one letter: a mark, a mark's columns cut
// from it, or marks joined, and the text lines and words they make.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MarkScore.h"
#include "layout/PageBudget.h"
#include "layout/Rules.h"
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
  std::size_t Block = 0;      // index into PageLayout::Blocks
};

// A column, paragraph, title or table cell: lines FirstLine .. FirstLine +
// LineCount - 1 of the page, top to bottom.
struct TextBlock {
  PageBox Box;
  std::size_t FirstLine = 0;
  std::size_t LineCount = 0;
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
  std::vector<TextBlock> Blocks;  // reading order; none is empty
  std::vector<TextLine> Lines;    // reading order: block by block, each top to bottom
  std::vector<MarkCut> Cuts;
  std::vector<MarkJoin> Joins;
  std::vector<PageBox> Specks;  // marks dropped
  std::vector<PageRule> Rules;  // rules, underlines and grids: not letters
  std::vector<PageBox> Inverted;  // dark panels whose light text was read
  int Orientation = 0;          // degrees clockwise the page was turned before the read: 0, 90, 180, 270
  double SkewDegrees = 0.0;     // the small turn found and undone (0 when none was)
  // The page stage's budget: what it spent (in ScoringCost's marks) and, when
  // it ran out, which limit and what was left out ("read to ...: the first
  // 3 of 40 lines"), for the front-end to say with the file's name.
  std::uint64_t MarksScored = 0;
  BudgetLimit CutBy = BudgetLimit::None;
  std::string CutNote;
};

// GlyphText(glyph, rejects): its class's text (UTF-8), or RejectedCharacter
// for a rejected glyph when rejects is true.
std::string_view GlyphText(const Glyph& glyph, bool rejects);

// GlyphCharacter(glyph, rejects): the first byte of GlyphText: the whole
// character while every class is ASCII, as the table holds today.
char GlyphCharacter(const Glyph& glyph, bool rejects);

// WholeMark(marks, m): the glyph of mark m alone, unscored.
Glyph WholeMark(const InkMarks& marks, std::uint32_t m);

// GlyphPixels(marks, glyph): the glyph's ink in its box, the form the
// classifier scores.
MarkPixels GlyphPixels(const InkMarks& marks, const Glyph& glyph);

// PiecesBox(marks, pieces): the box of the pieces' ink (empty when none).
PageBox PiecesBox(const InkMarks& marks, const std::vector<MarkPiece>& pieces);
