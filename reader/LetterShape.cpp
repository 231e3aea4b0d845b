/*
 * Turns two kinds of glyph into the same row-major ink grid: a template is cut to its ink, while a
 * label glyph keeps its whole cell and only records how tall its ink is.
 */
#include "reader/LetterShape.h"

#include "core/Colour.h"

LetterShape TemplateShape(const TBitmap& glyph) {
  // The box starts inside out, so the first inked pixel sets all four sides and a blank glyph
  // leaves maxX below minX.
  int minX = glyph.Width(), minY = glyph.Height(), maxX = -1, maxY = -1;
  for (int y = 0; y < glyph.Height(); ++y) {
    for (int x = 0; x < glyph.Width(); ++x) {
      if (IsWhite(glyph.Pixel(x, y))) continue;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  }
  LetterShape shape;
  // A blank glyph returns the default, Empty() shape; going on would compute negative sizes.
  if (maxX < minX) return shape;
  shape.Columns = maxX - minX + 1;
  shape.Rows = shape.InkRows = maxY - minY + 1;
  shape.Ink.resize(static_cast<std::size_t>(shape.Columns) * static_cast<std::size_t>(shape.Rows));
  for (int y = 0; y < shape.Rows; ++y) {
    for (int x = 0; x < shape.Columns; ++x) {
      shape.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.Columns) + static_cast<std::size_t>(x)] =
          IsWhite(glyph.Pixel(minX + x, minY + y)) ? 0 : 1;
    }
  }
  return shape;
}

LetterShape LabelShape(const LabelGlyph& glyph) {
  LetterShape shape;
  shape.Columns = glyph.Width;
  shape.Rows = glyph.Height;
  shape.Ink.resize(static_cast<std::size_t>(shape.Columns) * static_cast<std::size_t>(shape.Rows));
  int top = shape.Rows, bottom = -1;
  for (int y = 0; y < shape.Rows; ++y) {
    for (int x = 0; x < shape.Columns; ++x) {
      // The leftmost column is the highest bit: at Width 8, x 0 shifts by 7 and x 7 by 0.
      const bool inked = (glyph.Row[y] >> (glyph.Width - 1 - x) & 1u) != 0;
      shape.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.Columns) + static_cast<std::size_t>(x)] = inked ? 1 : 0;
      if (inked) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // Ink in rows 4 to 9 gives 6, whatever Rows is.
  shape.InkRows = bottom < top ? 0 : bottom - top + 1;
  return shape;
}
