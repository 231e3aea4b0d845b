// How wide a drawing's strokes are: what decides whether a thinned drawing
// still looks like print or has broken into hairlines.
#pragma once

#include "tools/templates/GlyphRenderer.h"

// StrokeWidth(glyph): the median length of the ink runs along rows or
// along columns, whichever is smaller (a bar's long runs go one way, its
// width the other); 0 for a glyph without ink.
// Example: a 3 x 10 bar gives 3.
int StrokeWidth(const GlyphBitmap& glyph);
