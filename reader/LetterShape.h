// The bitmap a picture draws for a letter: a template's ink, or a label
// font's glyph with the rows around its ink, so that lower case, digits and
// punctuation keep their place and size against the line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"
#include "reader/LabelFont.h"

struct LetterShape {
  int Columns = 0;
  int Rows = 0;
  int InkRows = 0;                 // rows from the highest ink to the lowest
  std::vector<std::uint8_t> Ink;   // Columns x Rows, row-major, 1 where inked

  bool Empty() const { return InkRows == 0; }
  bool Inked(int x, int y) const { return Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(Columns) + static_cast<std::size_t>(x)] != 0; }
  // Width(rows): columns when drawn `rows` tall, proportions kept (at least 1).
  int Width(int rows) const { return Rows == 0 ? 1 : std::max(1, (Columns * rows + Rows / 2) / Rows); }
};

// TemplateShape(glyph): the template's ink, cut to its box (Rows == InkRows).
LetterShape TemplateShape(const TBitmap& glyph);

// LabelShape(glyph): the glyph's whole cell, every character's the same
// height, InkRows its own ink's.
LetterShape LabelShape(const LabelGlyph& glyph);
