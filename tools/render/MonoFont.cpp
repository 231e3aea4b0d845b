// FreeType in monochrome: the outline is hinted by the autohinter in its
// normal mode, then rendered as a 1-bit bitmap (FT_RENDER_MODE_MONO), so
// every pixel is exactly ink or background and nothing grey reaches a BMP.
//
// Why not the hinting for monochrome (FT_LOAD_TARGET_MONO): its 32 px
// letters differ from the 48 px templates in shape enough that 13 of the 26
// read as another (40 % of a 32 px page right); with the normal autohinter
// 7 do (78 % right), and 48 px pages still read without a fault.
#include "tools/render/MonoFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdexcept>

struct MonoFont::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

Canvas::Canvas(int width, int height)
    : Width(width), Height(height),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x00FFFFFFu) {}

MonoFont::MonoFont(const std::string& path, int pixelsPerEm) : handles_(new Handles) {
  if (FT_Init_FreeType(&handles_->library) != 0) {
    delete handles_;
    throw std::runtime_error("FreeType does not start");
  }
  if (FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face) != 0 ||
      FT_Set_Pixel_Sizes(handles_->face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
    FT_Done_FreeType(handles_->library);
    delete handles_;
    throw std::runtime_error("cannot open font " + path);
  }
}

MonoFont::~MonoFont() {
  FT_Done_Face(handles_->face);
  FT_Done_FreeType(handles_->library);
  delete handles_;
}

MonoGlyph MonoFont::Render(char character, int shiftX8, int shiftY8) const {
  FT_Face face = handles_->face;
  if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(character)),
                   FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL) != 0) {
    throw std::runtime_error(std::string("cannot render '") + character + "'");
  }
  FT_GlyphSlot slot = face->glyph;
  // 26.6 units: an eighth of a pixel is 8; FreeType's y axis points up.
  if (shiftX8 != 0 || shiftY8 != 0) FT_Outline_Translate(&slot->outline, shiftX8 * 8, -shiftY8 * 8);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    throw std::runtime_error(std::string("cannot render '") + character + "' in monochrome");
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  MonoGlyph glyph;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Rows = static_cast<int>(bitmap.rows);
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.Ink.assign(static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Rows), 0);
  for (int y = 0; y < glyph.Rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.Width; ++x) {
      const bool ink = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
      glyph.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.Width) + static_cast<std::size_t>(x)] = ink;
    }
  }
  return glyph;
}

int MonoFont::Ascender() const { return static_cast<int>((handles_->face->size->metrics.ascender + 63) >> 6); }

int MonoFont::LineHeight() const { return static_cast<int>((handles_->face->size->metrics.height + 63) >> 6); }

void DrawGlyph(Canvas& canvas, const MonoGlyph& glyph, int penX, int baselineY) {
  const int left = penX + glyph.Left;
  const int top = baselineY - glyph.Top;
  for (int y = 0; y < glyph.Rows; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      if (!glyph.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.Width) + static_cast<std::size_t>(x)]) continue;
      const int cx = left + x;
      const int cy = top + y;
      if (cx < 0 || cy < 0 || cx >= canvas.Width || cy >= canvas.Height) {
        throw std::runtime_error("the text does not fit on the canvas");
      }
      canvas.Pixels[static_cast<std::size_t>(cy) * static_cast<std::size_t>(canvas.Width) + static_cast<std::size_t>(cx)] = 0;
    }
  }
}
