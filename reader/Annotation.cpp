// Drawing the annotated page. The letters come from the templates the read
// compared against, so the picture needs no font and shows the very shapes
// the classifier had in mind.
#include "reader/Annotation.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/Colour.h"
#include "core/Workspace.h"
#include "reading/Confidence.h"
#include "reader/OutputFiles.h"
#include "imaging/PngWriter.h"

namespace {

constexpr int SmallestLetter = 7;
constexpr int LargestLetter = 24;
// Letters are drawn smaller than SmallestLetter only to find a free place.
constexpr int SmallestPlacedLetter = 5;

class Canvas {
 public:
  Canvas(int width, int height, std::vector<std::uint32_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  void Put(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
    }
  }
  std::vector<std::uint32_t> Take() { return std::move(pixels_); }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

void Outline(Canvas& canvas, const ComponentBox& box, std::uint32_t colour) {
  for (int x = box.MinX - 1; x <= box.MaxX + 1; ++x) {
    canvas.Put(x, box.MinY - 1, colour);
    canvas.Put(x, box.MaxY + 1, colour);
  }
  for (int y = box.MinY; y <= box.MaxY; ++y) {
    canvas.Put(box.MinX - 1, y, colour);
    canvas.Put(box.MaxX + 1, y, colour);
  }
}

struct InkBounds {
  int MinX, MinY, MaxX, MaxY;  // inclusive; MinX > MaxX when there is no ink
};

InkBounds FindInk(const TBitmap& glyph) {
  InkBounds ink{glyph.Width(), glyph.Height(), -1, -1};
  for (int y = 0; y < glyph.Height(); ++y) {
    for (int x = 0; x < glyph.Width(); ++x) {
      if (IsWhite(glyph.Pixel(x, y))) continue;
      ink = {std::min(ink.MinX, x), std::min(ink.MinY, y), std::max(ink.MaxX, x), std::max(ink.MaxY, y)};
    }
  }
  return ink;
}

// A template's ink and its width when drawn `height` rows tall, proportions kept.
struct LetterShape {
  const TBitmap* Glyph = nullptr;
  InkBounds Ink{0, 0, -1, -1};
  int Width(int height) const {
    const int sourceWidth = Ink.MaxX - Ink.MinX + 1, sourceHeight = Ink.MaxY - Ink.MinY + 1;
    return std::max(1, (sourceWidth * height + sourceHeight / 2) / sourceHeight);
  }
};

// The template's ink scaled to `height` rows, top-left at (left, top); a
// target pixel is inked when a quarter of the source pixels under it are,
// so thin strokes survive the reduction.
void DrawLetter(Canvas& canvas, const LetterShape& shape, int left, int top, int height, std::uint32_t colour) {
  const InkBounds& ink = shape.Ink;
  const int sourceWidth = ink.MaxX - ink.MinX + 1, sourceHeight = ink.MaxY - ink.MinY + 1;
  const int width = shape.Width(height);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * sourceHeight / height, y1 = std::max(y0 + 1, (ty + 1) * sourceHeight / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * sourceWidth / width, x1 = std::max(x0 + 1, (tx + 1) * sourceWidth / width);
      int inked = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) inked += IsWhite(shape.Glyph->Pixel(ink.MinX + x, ink.MinY + y)) ? 0 : 1;
      }
      if (4 * inked >= (x1 - x0) * (y1 - y0)) canvas.Put(left + tx, top + ty, colour);
    }
  }
}

struct Area {
  int MinX, MinY, MaxX, MaxY;  // inclusive
  bool Meets(const Area& other) const {
    return MinX <= other.MaxX && other.MinX <= MaxX && MinY <= other.MaxY && other.MinY <= MaxY;
  }
};

// What is already on the picture (outlined marks, letters drawn), in square
// cells, so that a letter's place is checked against its neighbours only.
class TakenAreas {
 public:
  TakenAreas(int width, int height)
      : columns_(width / CellSide + 1), cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(height / CellSide + 1)) {}

  void Add(const Area& area) {
    const std::size_t index = areas_.size();
    areas_.push_back(area);
    ForCells(area, [&](std::vector<std::size_t>& cell) { cell.push_back(index); return true; });
  }

  bool Free(const Area& area) {
    return ForCells(area, [&](std::vector<std::size_t>& cell) {
      for (const std::size_t i : cell) {
        if (areas_[i].Meets(area)) return false;
      }
      return true;
    });
  }

 private:
  static constexpr int CellSide = 64;

  // Calls visit on each cell area covers (clipped to the picture) while it returns true.
  template <typename Visit>
  bool ForCells(const Area& area, Visit visit) {
    const int rows = static_cast<int>(cells_.size()) / columns_;
    const int x0 = std::clamp(area.MinX / CellSide, 0, columns_ - 1), x1 = std::clamp(area.MaxX / CellSide, 0, columns_ - 1);
    const int y0 = std::clamp(area.MinY / CellSide, 0, rows - 1), y1 = std::clamp(area.MaxY / CellSide, 0, rows - 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (!visit(cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)])) return false;
      }
    }
    return true;
  }

  int columns_;
  std::vector<std::vector<std::size_t>> cells_;
  std::vector<Area> areas_;
};

// A mark's outline, one pixel outside its box.
Area OutlineArea(const ComponentBox& box) { return {box.MinX - 1, box.MinY - 1, box.MaxX + 1, box.MaxY + 1}; }

struct LetterPlace {
  int Top = 0;
  int Height = 0;  // 0: no free place
};

// Where c's letter goes: above its box at the preferred height, else below
// it, else the same a row smaller, down to SmallestPlacedLetter; two white
// rows part it from the outline, and it may touch no other outline, no
// letter placed before and no page edge.
LetterPlace PlaceLetter(const ComponentReading& c, const LetterShape& shape, int width, int height, TakenAreas& taken) {
  const int preferred = std::clamp((c.Box.MaxY - c.Box.MinY + 1) / 2, SmallestLetter, LargestLetter);
  for (int rows = preferred; rows >= SmallestPlacedLetter; --rows) {
    const int right = c.Box.MinX + shape.Width(rows) - 1;
    for (const int top : {c.Box.MinY - 3 - rows, c.Box.MaxY + 3}) {
      const Area area{c.Box.MinX, top, right, top + rows - 1};
      const Area withMargin{area.MinX - 1, area.MinY - 1, area.MaxX + 1, area.MaxY + 1};
      if (area.MinX < 0 || area.MinY < 0 || area.MaxX >= width || area.MaxY >= height || !taken.Free(withMargin)) continue;
      taken.Add(area);
      return {top, rows};
    }
  }
  return {};
}

}  // namespace

std::uint32_t AnnotationColour(double confidence) {
  if (confidence >= 50.0) return SureColour;
  if (confidence >= 20.0) return UnsureColour;
  return DoubtfulColour;
}

std::vector<std::uint32_t> AnnotatedPixels(const PageReading& page) {
  const TBitmap& image = *Workspace.WorkImage;
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(page.Width) * static_cast<std::size_t>(page.Height));
  for (int y = 0; y < page.Height; ++y) pixels.insert(pixels.end(), image.Row(y), image.Row(y) + page.Width);
  Canvas canvas(page.Width, page.Height, std::move(pixels));

  TakenAreas taken(page.Width, page.Height);
  for (const ComponentReading& c : page.Components) {
    Outline(canvas, c.Box, AnnotationColour(c.Confidence));
    taken.Add(OutlineArea(c.Box));
  }
  std::array<LetterShape, TemplateCount> shapes{};
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    shapes[i].Glyph = Workspace.TemplateTable[i].Bitmap.get();
    if (shapes[i].Glyph != nullptr) shapes[i].Ink = FindInk(*shapes[i].Glyph);
  }
  // Letters after every outline, so that each finds its place among them all.
  for (const ComponentReading& c : page.Components) {
    const int index = c.Letter - 'A';
    if (index < 0 || index >= TemplateCount) continue;
    const LetterShape& shape = shapes[static_cast<std::size_t>(index)];
    if (shape.Glyph == nullptr || shape.Ink.MinX > shape.Ink.MaxX) continue;
    const LetterPlace place = PlaceLetter(c, shape, page.Width, page.Height, taken);
    if (place.Height > 0) DrawLetter(canvas, shape, c.Box.MinX, place.Top, place.Height, AnnotationColour(c.Confidence));
  }
  return canvas.Take();
}

std::string AnnotationFileName(const std::string& directory, const std::string& file) {
  return PageFileName(directory, file, ".annotated.png");
}

void WriteAnnotation(const std::string& directory, const std::string& file, const PageReading& page) {
  WriteWholeFile(AnnotationFileName(directory, file), EncodePng(page.Width, page.Height, AnnotatedPixels(page)));
}
