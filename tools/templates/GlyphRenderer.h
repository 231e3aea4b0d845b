// GlyphRenderer: one font file drawn by FreeType as each kind of renderer
// in the family would draw it, cut to the glyph's ink box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/templates/Family.h"

// Ink[y * Width + x] is 1 for ink. Width and Rows span exactly the ink: the
// first and last row and column each hold some. Empty (0 x 0) only when a
// rendering left no ink at all.
struct GlyphBitmap {
  int Width = 0;
  int Rows = 0;
  std::vector<std::uint8_t> Ink;

  bool At(int x, int y) const {
    return Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)] != 0;
  }
  bool operator==(const GlyphBitmap&) const = default;
};

// A glyph and where its ink lies against the pen: Top rows above the
// baseline to the top edge of its first row (negative below), Left columns
// right of the pen's origin.
struct PlacedGlyph {
  GlyphBitmap Glyph;
  int Top = 0;
  int Left = 0;
};

class GlyphRenderer {
 public:
  // GlyphRenderer(fontPath, faceIndex): face faceIndex of the file (a
  // collection holds several); std::runtime_error naming the file when
  // FreeType cannot open it.
  explicit GlyphRenderer(const std::string& fontPath, int faceIndex = 0);
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // FaceName(): family and style ("DejaVu Sans Bold"); a regular style
  // adds nothing.
  std::string FaceName() const;

  // Draws(code): whether the face has a glyph for the character.
  bool Draws(char32_t code) const;

  // Render(request): the glyph as that renderer draws it, the phase,
  // emboldening and 1-pixel dilation/erosion applied, cut to its ink.
  // std::runtime_error when FreeType fails.
  GlyphBitmap Render(const RenderRequest& request);

  // RenderPlaced(request): the same, with where it lies against the pen.
  PlacedGlyph RenderPlaced(const RenderRequest& request);

 private:
  struct Handles;
  Handles* handles_;
};

// CropToInk(width, rows, ink, left, top): the ink box of a bitmap, empty
// when none; left and top, when given, get the box's first column and row.
GlyphBitmap CropToInk(int width, int rows, const std::vector<std::uint8_t>& ink, int* left = nullptr,
                      int* top = nullptr);

// Dilate / Erode: one pixel, with the four edge neighbours (a plus sign).
GlyphBitmap Dilate(const GlyphBitmap& glyph);
GlyphBitmap Erode(const GlyphBitmap& glyph);
