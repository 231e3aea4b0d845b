// Held-out pages: a sample of the held-out renderings laid out as pages the
// reader can read, one page per held-out size, one text line per renderer
// kind and phase, every glyph its own component.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/templates/Family.h"
#include "tools/templates/GlyphRenderer.h"

struct HeldOutPage {
  std::string Name;  // "heldout-28" for the 28 px page
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0 or 0x00FFFFFF, row-major
  std::vector<std::string> Lines;     // the true letters of each text line
  int LeftOut = 0;                    // glyphs in more than one piece
};

// MakeHeldOutPages(renderer, family): every held-out size; on each page the
// 26 letters once per hinted kind and once per unhinted kind at each of
// four held-out phases. A glyph in pieces would read as several letters,
// so it is left out (and counted). Lines sit a fixed pitch apart with their
// glyphs' tops on one row, so the reader's line pitch is exact.
std::vector<HeldOutPage> MakeHeldOutPages(GlyphRenderer& renderer, const FamilyConfig& family);
