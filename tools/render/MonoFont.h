// MonoFont: one FreeType face at a fixed pixel size, rendered one bit per
// pixel (no anti-aliasing), and the white canvas the glyphs are drawn on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One rendered glyph: ink[y * Width + x] is 1 for ink. Left and Top place the
// bitmap against the pen: Left to the right of it, Top above the baseline.
struct MonoGlyph {
  int Width = 0;
  int Rows = 0;
  int Left = 0;
  int Top = 0;
  int Advance = 0;  // whole pixels to the next pen position
  std::vector<std::uint8_t> Ink;
};

// White 0x00FFFFFF pixels, row-major, top row first.
struct Canvas {
  Canvas(int width, int height);
  int Width;
  int Height;
  std::vector<std::uint32_t> Pixels;
};

class MonoFont {
 public:
  // MonoFont(path, pixelsPerEm)
  // Opens the font file at that size; std::runtime_error when FreeType
  // cannot. 36 pt at 96 dpi is 48 pixels per em.
  MonoFont(const std::string& path, int pixelsPerEm);
  ~MonoFont();
  MonoFont(const MonoFont&) = delete;
  MonoFont& operator=(const MonoFont&) = delete;

  // Render(character, shiftX8, shiftY8)
  // The glyph of one character, autohinted and rendered in monochrome; the
  // hinted outline is first moved right and down by the given eighths of a
  // pixel (0..7), so one letter can be drawn at eight places between pixels.
  MonoGlyph Render(char character, int shiftX8 = 0, int shiftY8 = 0) const;

  // Ascender(), LineHeight(): the face's metrics at this size, whole pixels.
  int Ascender() const;
  int LineHeight() const;

 private:
  struct Handles;
  Handles* handles_;
};

// DrawGlyph(canvas, glyph, penX, baselineY)
// Paints the glyph's ink black; std::runtime_error if any ink would fall
// outside the canvas (a page that does not fit is a mistake, not a crop).
void DrawGlyph(Canvas& canvas, const MonoGlyph& glyph, int penX, int baselineY);
