// The letters --annotate draws where the templates have none: the printable
// ASCII characters, drawn once from a font by scripts/label-font and kept
// here as bits, so the reader needs no font.
#pragma once

#include <cstdint>

// One character's bitmap: Width columns by Height rows (the same for every
// character, baseline and all), Row[y]'s bit Width - 1 - x set where
// (x, y) is ink.
struct LabelGlyph {
  int Width;
  int Height;
  std::uint32_t Row[32];
};

// LabelGlyphFor(character): the glyph of '!' .. '~', else nullptr.
// Example: LabelGlyphFor('a')->Height == LabelGlyphFor('A')->Height.
const LabelGlyph* LabelGlyphFor(char character);
