// Drawing the annotated page. The capitals come from the templates the read
// compared against, the very shapes the classifier had in mind; the other
// characters from the label font kept in LabelFont.cpp, so the picture
// needs no font either way.
#include "reader/Annotation.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/Colour.h"
#include "core/MarkScore.h"
#include "core/Workspace.h"
#include "reading/Confidence.h"
#include "reader/OutputFiles.h"
#include "imaging/PngWriter.h"
#include "reader/LabelFont.h"
#include "reader/LetterShape.h"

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

// The shape scaled to `rows` rows, top-left at (left, top); a target pixel
// is inked when a quarter of the source pixels under it are, so thin
// strokes survive the reduction.
void DrawLetter(Canvas& canvas, const LetterShape& shape, int left, int top, int rows, std::uint32_t colour) {
  const int width = shape.Width(rows);
  for (int ty = 0; ty < rows; ++ty) {
    const int y0 = ty * shape.Rows / rows, y1 = std::max(y0 + 1, (ty + 1) * shape.Rows / rows);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * shape.Columns / width, x1 = std::max(x0 + 1, (tx + 1) * shape.Columns / width);
      int inked = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) inked += shape.Inked(x, y) ? 1 : 0;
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

// Where c's letter goes: above its box at the preferred size (its ink half
// the box's height, 7 to 24 rows), else below it, else the same a row
// smaller, down to SmallestPlacedLetter rows of ink; two white rows part it
// from the outline, and it may touch no other outline, no letter placed
// before and no page edge.
LetterPlace PlaceLetter(const ComponentReading& c, const LetterShape& shape, int width, int height, TakenAreas& taken) {
  const int preferred = std::clamp((c.Box.MaxY - c.Box.MinY + 1) / 2, SmallestLetter, LargestLetter);
  for (int ink = preferred; ink >= SmallestPlacedLetter; --ink) {
    const int rows = (ink * shape.Rows + shape.InkRows / 2) / shape.InkRows;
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
  // Capitals from the templates the read compared against; the other
  // characters from the label font.
  std::array<LetterShape, 128> shapes{};
  for (char character = '!'; character <= '~'; ++character) {
    const int capital = character - 'A';
    const TBitmap* glyph = capital >= 0 && capital < TemplateCount
                               ? Workspace.TemplateTable[static_cast<std::size_t>(capital)].Bitmap.get()
                               : nullptr;
    const LabelGlyph* label = LabelGlyphFor(character);
    LetterShape& shape = shapes[static_cast<std::size_t>(character)];
    if (glyph != nullptr) shape = TemplateShape(*glyph);
    else if (label != nullptr) shape = LabelShape(*label);
  }
  // Letters after every outline, so that each finds its place among them all.
  for (const ComponentReading& c : page.Components) {
    const auto character = static_cast<unsigned char>(c.Letter);
    if (character >= shapes.size() || c.Letter == RejectedCharacter) continue;
    const LetterShape& shape = shapes[character];
    if (shape.Empty()) continue;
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
