// Drawing the annotated page. The letters come from the templates the read
// compared against, so the picture needs no font and shows the very shapes
// the classifier had in mind.
#include "reader/Annotation.h"

#include <algorithm>
#include <filesystem>

#include "core/Colour.h"
#include "core/Workspace.h"
#include "reading/Confidence.h"
#include "reader/OutputFiles.h"
#include "platform/BmpWriter.h"

namespace {

constexpr int SmallestLetter = 7;
constexpr int LargestLetter = 24;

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

// The template's ink scaled to `height` rows with its proportions kept, top-left
// at (left, top); a target pixel is inked when a quarter of the source
// pixels under it are, so thin strokes survive the reduction.
void DrawLetter(Canvas& canvas, const TBitmap& glyph, int left, int top, int height, std::uint32_t colour) {
  const InkBounds ink = FindInk(glyph);
  if (ink.MinX > ink.MaxX) return;
  const int sourceWidth = ink.MaxX - ink.MinX + 1, sourceHeight = ink.MaxY - ink.MinY + 1;
  const int width = std::max(1, (sourceWidth * height + sourceHeight / 2) / sourceHeight);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * sourceHeight / height, y1 = std::max(y0 + 1, (ty + 1) * sourceHeight / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * sourceWidth / width, x1 = std::max(x0 + 1, (tx + 1) * sourceWidth / width);
      int inked = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) inked += IsWhite(glyph.Pixel(ink.MinX + x, ink.MinY + y)) ? 0 : 1;
      }
      if (4 * inked >= (x1 - x0) * (y1 - y0)) canvas.Put(left + tx, top + ty, colour);
    }
  }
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

  for (const ComponentReading& c : page.Components) Outline(canvas, c.Box, AnnotationColour(c.Confidence));
  // Letters after every outline, so no neighbour's outline cuts through one.
  for (const ComponentReading& c : page.Components) {
    const int index = c.Letter - 'A';
    if (index < 0 || index >= TemplateCount) continue;
    const TBitmap* glyph = Workspace.TemplateTable[static_cast<std::size_t>(index)].Bitmap.get();
    if (glyph == nullptr) continue;
    const int height = std::clamp((c.Box.MaxY - c.Box.MinY + 1) / 2, SmallestLetter, LargestLetter);
    const int above = c.Box.MinY - 3 - height;  // two white rows over the outline
    const int top = above >= 0 ? above : c.Box.MaxY + 3;
    DrawLetter(canvas, *glyph, c.Box.MinX, top, height, AnnotationColour(c.Confidence));
  }
  return canvas.Take();
}

std::string AnnotationFileName(const std::string& directory, const std::string& file) {
  return PageFileName(directory, file, ".annotated.bmp");
}

void WriteAnnotation(const std::string& directory, const std::string& file, const PageReading& page) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(page.Width, page.Height, AnnotatedPixels(page));
  WriteWholeFile(AnnotationFileName(directory, file),
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
