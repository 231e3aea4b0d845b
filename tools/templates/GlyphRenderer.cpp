// The seven renderer kinds are load flags and a render mode of one FreeType
// face: the font's own hinting or the autohinter (normal, light or
// monochrome target) or none, then a 1-bit render or an anti-aliased one
// cut at 50 % (grey >= 128 is ink). Sub-pixel phases move the unhinted
// outline before it is rendered.
#include "tools/templates/GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <stdexcept>
#include <string>

struct GlyphRenderer::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int pixelsPerEm = 0;
};

namespace {

FT_Int32 LoadFlags(RendererKind kind) {
  switch (kind) {
    case RendererKind::TrueTypeMono: return FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_MONO;
    case RendererKind::AutoNormal: return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL;
    case RendererKind::AutoLight: return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT;
    case RendererKind::AutoMono: return FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO;
    case RendererKind::UnhintedMono:
    case RendererKind::UnhintedGray50: return FT_LOAD_NO_HINTING;
    case RendererKind::HintedGray50: return FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_NORMAL;
  }
  return FT_LOAD_DEFAULT;
}

bool IsGrey(RendererKind kind) {
  return kind == RendererKind::UnhintedGray50 || kind == RendererKind::HintedGray50;
}

constexpr unsigned char GreyCut = 128;  // 50 % coverage

std::vector<std::uint8_t> InkOf(const FT_Bitmap& bitmap) {
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < width; ++x) {
      const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                                              : row[x] >= GreyCut;
      ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = on;
    }
  }
  return ink;
}

// TurnedBack(grey, turn): the grey drawing turned back by turn * TurnDegrees
// about its centre, by bilinear interpolation in whole numbers, then cut at
// 50 %: the ragged edges a reader's deskew leaves on a turned page.
std::vector<std::uint8_t> TurnedBack(const FT_Bitmap& grey, int turn, int& width, int& rows) {
  constexpr std::int64_t Cos = 65496, Sin = 2287;  // cos and sin of 2 degrees in 1/65536
  static_assert(TurnDegrees == 2);
  constexpr int Margin = 2;
  const int inWidth = static_cast<int>(grey.width), inRows = static_cast<int>(grey.rows);
  width = inWidth + 2 * Margin;
  rows = inRows + 2 * Margin;
  const auto at = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
    if (x < 0 || y < 0 || x >= inWidth || y >= inRows) return 0;
    return grey.buffer[y * grey.pitch + x];
  };
  constexpr std::int64_t One = 2 * 65536;  // coordinates in halves of a pixel, times 65536
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t dx = 2 * x + 1 - width, dy = 2 * y + 1 - rows;
      const std::int64_t sx = Cos * dx + turn * Sin * dy + (inWidth - 1) * 65536;
      const std::int64_t sy = -turn * Sin * dx + Cos * dy + (inRows - 1) * 65536;
      const std::int64_t ix = sx >= 0 ? sx / One : -((-sx + One - 1) / One);
      const std::int64_t iy = sy >= 0 ? sy / One : -((-sy + One - 1) / One);
      const std::int64_t fx = sx - ix * One, fy = sy - iy * One;
      const std::int64_t sum = at(ix, iy) * (One - fx) * (One - fy) + at(ix + 1, iy) * fx * (One - fy) +
                               at(ix, iy + 1) * (One - fx) * fy + at(ix + 1, iy + 1) * fx * fy;
      ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          sum >= std::int64_t{GreyCut} * One * One;
    }
  }
  return ink;
}

// A copy of glyph on a canvas one pixel larger on every side.
GlyphBitmap Padded(const GlyphBitmap& glyph) {
  GlyphBitmap out;
  out.Width = glyph.Width + 2;
  out.Rows = glyph.Rows + 2;
  out.Ink.assign(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Rows), 0);
  for (int y = 0; y < glyph.Rows; ++y) {
    for (int x = 0; x < glyph.Width; ++x) {
      out.Ink[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(out.Width) + static_cast<std::size_t>(x + 1)] =
          glyph.At(x, y);
    }
  }
  return out;
}

// Each pixel of the padded glyph set from itself and its four neighbours:
// any of them ink (dilation) or all of them ink (erosion). left and top get
// where the result's box starts in the glyph's own columns and rows.
GlyphBitmap PlusFilter(const GlyphBitmap& glyph, bool any, int* left = nullptr, int* top = nullptr) {
  const GlyphBitmap padded = Padded(glyph);
  std::vector<std::uint8_t> ink(padded.Ink.size(), 0);
  const auto at = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < padded.Width && y < padded.Rows && padded.At(x, y);
  };
  for (int y = 0; y < padded.Rows; ++y) {
    for (int x = 0; x < padded.Width; ++x) {
      const bool c = at(x, y), l = at(x - 1, y), r = at(x + 1, y), u = at(x, y - 1), d = at(x, y + 1);
      ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(padded.Width) + static_cast<std::size_t>(x)] =
          any ? (c || l || r || u || d) : (c && l && r && u && d);
    }
  }
  int x0 = 0, y0 = 0;
  GlyphBitmap out = CropToInk(padded.Width, padded.Rows, ink, &x0, &y0);
  if (left != nullptr) *left = x0 - 1;
  if (top != nullptr) *top = y0 - 1;
  return out;
}

}  // namespace

GlyphRenderer::GlyphRenderer(const std::string& fontPath, int faceIndex) : handles_(new Handles) {
  if (FT_Init_FreeType(&handles_->library) != 0) {
    delete handles_;
    throw std::runtime_error("FreeType does not start");
  }
  if (FT_New_Face(handles_->library, fontPath.c_str(), faceIndex, &handles_->face) != 0) {
    FT_Done_FreeType(handles_->library);
    delete handles_;
    throw std::runtime_error("cannot open font " + fontPath +
                             (faceIndex != 0 ? " (face " + std::to_string(faceIndex) + ")" : std::string()));
  }
}

std::string GlyphRenderer::FaceName() const {
  std::string name = handles_->face->family_name != nullptr ? handles_->face->family_name : "";
  const std::string style = handles_->face->style_name != nullptr ? handles_->face->style_name : "";
  if (!style.empty() && style != "Regular" && style != "Book" && style != "Roman") name += " " + style;
  return name;
}

bool GlyphRenderer::Draws(char32_t code) const {
  return FT_Get_Char_Index(handles_->face, static_cast<FT_ULong>(code)) != 0;
}

GlyphRenderer::~GlyphRenderer() {
  FT_Done_Face(handles_->face);
  FT_Done_FreeType(handles_->library);
  delete handles_;
}

GlyphBitmap GlyphRenderer::Render(const RenderRequest& request) { return RenderPlaced(request).Glyph; }

PlacedGlyph GlyphRenderer::RenderPlaced(const RenderRequest& request) {
  const std::string what = Describe(request);
  FT_Face face = handles_->face;
  if (handles_->pixelsPerEm != request.PixelsPerEm) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.PixelsPerEm)) != 0) {
      throw std::runtime_error("cannot set the size for " + what);
    }
    handles_->pixelsPerEm = request.PixelsPerEm;
  }
  const char32_t code = request.Code != 0 ? request.Code : static_cast<char32_t>('A' + request.Letter);
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
  if (index == 0 || FT_Load_Glyph(face, index, LoadFlags(request.Kind)) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    throw std::runtime_error("cannot load the outline of " + what);
  }
  FT_Outline& outline = face->glyph->outline;
  if (request.Embolden64 != 0) FT_Outline_Embolden(&outline, request.Embolden64);
  // 26.6 units: one eighth of a pixel is 8. y grows upwards in the outline.
  if (request.PhaseX8 != 0 || request.PhaseY8 != 0) {
    FT_Outline_Translate(&outline, request.PhaseX8 * 8, request.PhaseY8 * 8);
  }
  if (request.Turn != 0) {
    // A page turned and turned back: drawn turned in grey, as a scanner sees it.
    constexpr FT_Fixed Cos = 65496, Sin = 2287;
    FT_Matrix matrix{Cos, -request.Turn * Sin, request.Turn * Sin, Cos};
    FT_Outline_Transform(&outline, &matrix);
  }
  const FT_Render_Mode mode =
      IsGrey(request.Kind) || request.Turn != 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  if (FT_Render_Glyph(face->glyph, mode) != 0) throw std::runtime_error("cannot render " + what);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  PlacedGlyph placed;
  int left = 0, top = 0;
  if (request.Turn != 0) {
    // Turned back about the middle of the turned drawing: the baseline
    // moves by well under a pixel at the sizes drawn.
    int width = 0, rows = 0;
    const std::vector<std::uint8_t> ink = TurnedBack(bitmap, request.Turn, width, rows);
    placed.Glyph = CropToInk(width, rows, ink, &left, &top);
    left -= (width - static_cast<int>(bitmap.width)) / 2;
    top -= (rows - static_cast<int>(bitmap.rows)) / 2;
  } else {
    placed.Glyph = CropToInk(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), InkOf(bitmap), &left, &top);
  }
  if (request.Morph != 0) {
    int x0 = 0, y0 = 0;
    placed.Glyph = PlusFilter(placed.Glyph, request.Morph > 0, &x0, &y0);
    left += x0;
    top += y0;
  }
  placed.Left = face->glyph->bitmap_left + left;
  placed.Top = face->glyph->bitmap_top - top;
  return placed;
}

GlyphBitmap CropToInk(int width, int rows, const std::vector<std::uint8_t>& ink, int* leftOut, int* topOut) {
  int left = width, right = -1, top = rows, bottom = -1;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  GlyphBitmap out;
  if (leftOut != nullptr) *leftOut = right < 0 ? 0 : left;
  if (topOut != nullptr) *topOut = right < 0 ? 0 : top;
  if (right < 0) return out;
  out.Width = right - left + 1;
  out.Rows = bottom - top + 1;
  out.Ink.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Rows));
  for (int y = 0; y < out.Rows; ++y) {
    for (int x = 0; x < out.Width; ++x) {
      out.Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) + static_cast<std::size_t>(x)] =
          ink[static_cast<std::size_t>(y + top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x + left)];
    }
  }
  return out;
}

GlyphBitmap Dilate(const GlyphBitmap& glyph) { return PlusFilter(glyph, true); }
GlyphBitmap Erode(const GlyphBitmap& glyph) { return PlusFilter(glyph, false); }
