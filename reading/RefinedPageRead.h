// The default reading's page result: the page stage's layout of the marks
// found, and the forms the outputs take it in (the file's pixels, the
// letters as the page formats list them).
#pragma once

#include <cstddef>
#include <string>

#include "layout/PageLayout.h"
#include "imaging/PageGeometry.h"
#include "reading/PageReading.h"

struct RefinedPageRead {
  int Width = 0;  // of the page read
  int Height = 0;
  std::size_t MarkCount = 0;
  PageLayout Layout;
};

// RefinedPageReading(read, rejects)
// The letters as the page formats take them: box, GlyphCharacter,
// Distance 0 (the classifier's score is in Score), confidence (0 for a
// rejected glyph when rejects is true), line index and word starts.
PageReading RefinedPageReading(const RefinedPageRead& read, bool rejects = true);

// InOriginalPixels(read, geometry)
// The read with its size and every box of its layout (lines, letters,
// cuts, joins, specks) in the file's pixels, as ToOriginalBox maps them.
RefinedPageRead InOriginalPixels(RefinedPageRead read, const PageGeometry& geometry);

// ToComponentBox(box): the same bounds as a ComponentBox, OrderKey 0.
ComponentBox ToComponentBox(const PageBox& box);
