// What the reader sees of a glyph: the project's own invariant routine over
// the glyph placed as a template file places it, so the search compares
// exactly the values the program will compute.
#pragma once

#include <array>
#include <vector>

#include "core/Workspace.h"
#include "platform/Bitmap.h"
#include "tools/templates/GlyphRenderer.h"

// Ink starts this many white pixels in from the top-left corner of a
// template canvas. Only the ink positions enter the invariants, so a glyph
// has the same seven values on any canvas that holds it at this offset.
inline constexpr int TemplateMargin = 2;

// TemplateImage(glyph, width, height): a white width x height bitmap with
// the glyph's ink black at (TemplateMargin, TemplateMargin).
// std::invalid_argument when the glyph does not fit.
TBitmap TemplateImage(const GlyphBitmap& glyph, int width, int height);

// GlyphInvariants(glyph): phi1..phi7 (slots 1..7) of the glyph on the
// smallest template canvas that holds it. The glyph must have ink.
HuFeatures GlyphInvariants(const GlyphBitmap& glyph);

// NormalizedCentralMoments(glyph): eta20, eta11, eta02, eta30, eta21,
// eta12, eta03 in double precision: a shape's coordinates for the search's
// prototypes, not the reader's values.
std::array<double, 7> NormalizedCentralMoments(const GlyphBitmap& glyph);

// HuFromEta(eta): Hu's seven invariants of those moments, in double.
std::array<double, 7> HuFromEta(const std::array<double, 7>& eta);

// ComponentCount(glyph): its eight-connected groups of ink, as the reader
// labels them (a glyph in two pieces reads as two letters).
int ComponentCount(const GlyphBitmap& glyph);
