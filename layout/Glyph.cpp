// Glyphs as pixels: each piece's runs clipped to its columns.
#include "layout/Glyph.h"

#include <algorithm>

#include "core/Characters.h"

namespace {

// Calls visit(y, x0, x1) for each run of the piece clipped to its columns.
template <class Visit>
void ForEachRun(const InkMarks& marks, const MarkPiece& piece, Visit visit) {
  // The runs of mark m lie from FirstRun[m] up to FirstRun[m + 1], so FirstRun needs one entry
  // past the last mark.
  for (std::uint32_t r = marks.FirstRun[piece.Mark]; r < marks.FirstRun[piece.Mark + 1]; ++r) {
    const InkRun& run = marks.Runs[r];
    const std::int32_t x0 = std::max(run.X0, piece.X0);
    const std::int32_t x1 = std::min(run.X1, piece.X1);
    // A run wholly outside the piece's columns comes out reversed and is skipped: 10..14 clipped
    // to 20..30 gives 20..14.
    if (x0 <= x1) visit(run.Y, x0, x1);
  }
}

}  // namespace

std::string_view GlyphText(const Glyph& glyph, bool rejects) {
  // Static because the returned view points into it; the closing zero gives the view its length.
  static constexpr char Rejected[] = {RejectedCharacter, '\0'};
  if (rejects && glyph.Score.Rejected) return Rejected;
  // A class outside the table gives the rejected text even when rejects is false, which keeps the
  // index in range.
  return glyph.Score.Class < CharacterCount ? Characters[glyph.Score.Class].Text : std::string_view(Rejected);
}

char GlyphCharacter(const Glyph& glyph, bool rejects) { return GlyphText(glyph, rejects).front(); }

Glyph WholeMark(const InkMarks& marks, std::uint32_t m) {
  Glyph glyph;
  glyph.Box = marks.Boxes[m];
  glyph.Pieces.push_back(MarkPiece{m, glyph.Box.MinX, glyph.Box.MaxX});
  return glyph;
}

PageBox PiecesBox(const InkMarks& marks, const std::vector<MarkPiece>& pieces) {
  PageBox box;
  for (const MarkPiece& piece : pieces) {
    ForEachRun(marks, piece, [&](std::int32_t y, std::int32_t x0, std::int32_t x1) {
      box = Enclosing(box, PageBox{x0, y, x1, y});
    });
  }
  return box;
}

MarkPixels GlyphPixels(const InkMarks& marks, const Glyph& glyph) {
  MarkPixels pixels;
  const PageBox& box = glyph.Box;
  if (box.MaxX < box.MinX) return pixels;
  pixels.Width = box.Width();
  pixels.Height = box.Height();
  pixels.Left = box.MinX;
  pixels.Top = box.MinY;
  pixels.Ink.assign(static_cast<std::size_t>(pixels.Width) * static_cast<std::size_t>(pixels.Height), 0);
  for (const MarkPiece& piece : glyph.Pieces) {
    ForEachRun(marks, piece, [&](std::int32_t y, std::int32_t x0, std::int32_t x1) {
      // Box must enclose the ink of all the pieces, as PiecesBox makes it: these offsets are not
      // checked.
      std::uint8_t* row = pixels.Ink.data() + static_cast<std::size_t>(y - box.MinY) * static_cast<std::size_t>(pixels.Width);
      // Run ends are inclusive, hence the + 1: with MinX 10, a run 12..15 fills cells 2..5.
      std::fill(row + (x0 - box.MinX), row + (x1 - box.MinX + 1), std::uint8_t{1});
    });
  }
  return pixels;
}
