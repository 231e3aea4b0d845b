/*
 * Renders the held-out letters and lays them out as black glyphs on white, one page per size, next
 * to the text each line should read as. PageLines fixes which renderings a page holds and in what
 * order. MakeHeldOutPages then works in two passes: it renders every line first, because the
 * page's size and line pitch depend on the widest line and the tallest glyph, and only then
 * paints.
 */
#include "tools/templates/HeldOutPages.h"

#include <algorithm>
#include <stdexcept>

#include "tools/templates/GlyphFeatures.h"

namespace {

constexpr int PageMargin = 8;

struct Placed {
  GlyphBitmap glyph;
  int letter;
};

// The renderings of one text line: every letter by one kind at one phase.
std::vector<RenderRequest> LineRequests(RendererKind kind, int size, int phaseX8, int phaseY8) {
  std::vector<RenderRequest> line;
  for (int letter = 0; letter < 26; ++letter) line.push_back(RenderRequest{letter, kind, size, phaseX8, phaseY8, 0, 0});
  return line;
}

std::vector<std::vector<RenderRequest>> PageLines(int size) {
  // Four phases in both x and y, each odd eighth once per axis.
  constexpr int Phases[4][2] = {{1, 3}, {3, 7}, {5, 1}, {7, 5}};
  std::vector<std::vector<RenderRequest>> lines;
  for (int k = 0; k < RendererKindCount; ++k) {
    const auto kind = static_cast<RendererKind>(k);
    // A kind without sub-pixel phases gives one line at phase 0, any other gives four, so five
    // hinted and two unhinted kinds make 13 lines.
    if (!HasSubPixelPhases(kind)) {
      lines.push_back(LineRequests(kind, size, 0, 0));
      continue;
    }
    for (const auto& phase : Phases) lines.push_back(LineRequests(kind, size, phase[0], phase[1]));
  }
  return lines;
}

}  // namespace

std::vector<HeldOutPage> MakeHeldOutPages(GlyphRenderer& renderer, const FamilyConfig& family) {
  std::vector<HeldOutPage> pages;
  for (int size : family.HeldOutSizes) {
    HeldOutPage page;
    page.Name = "heldout-" + std::to_string(size);
    // Blank pixels after each glyph and below the tallest one, so neighbours never touch and merge
    // into one component; size 28 gives 11.
    const int gap = size / 4 + 4;
    std::vector<std::vector<Placed>> lines;
    int tallest = 0, widest = 0;
    for (const auto& requests : PageLines(size)) {
      std::vector<Placed> line;
      std::string text;
      int width = 0;
      for (const RenderRequest& request : requests) {
        GlyphBitmap glyph = renderer.Render(request);
        // A glyph left out here adds neither width nor a letter, so the text stays in step with
        // what is painted.
        if (glyph.Ink.empty() || ComponentCount(glyph) != 1) {
          ++page.LeftOut;
          continue;
        }
        width += glyph.Width + gap;
        tallest = std::max(tallest, glyph.Rows);
        text.push_back(static_cast<char>('A' + request.Letter));
        line.push_back(Placed{std::move(glyph), request.Letter});
      }
      widest = std::max(widest, width);
      lines.push_back(std::move(line));
      page.Lines.push_back(text);
    }
    // The tallest glyph of the whole page sets the pitch, so every line starts at a multiple of it
    // below the margin.
    const int pitch = tallest + gap;
    page.Width = widest + 2 * PageMargin;
    page.Height = static_cast<int>(lines.size()) * pitch + 2 * PageMargin;
    page.Pixels.assign(static_cast<std::size_t>(page.Width) * static_cast<std::size_t>(page.Height), 0x00FFFFFFu);
    for (std::size_t row = 0; row < lines.size(); ++row) {
      const int top = PageMargin + static_cast<int>(row) * pitch;
      int left = PageMargin;
      for (const Placed& placed : lines[row]) {
        for (int y = 0; y < placed.glyph.Rows; ++y) {
          for (int x = 0; x < placed.glyph.Width; ++x) {
            if (!placed.glyph.At(x, y)) continue;
            page.Pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(page.Width) +
                        static_cast<std::size_t>(left + x)] = 0;
          }
        }
        left += placed.glyph.Width + gap;
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}
