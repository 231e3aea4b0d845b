// The refined reading of the page in WorkImage: its own labeling and the
// page stage, sized by the page, so any page the reader takes is read
// whatever its number of marks. The window's tables are not touched.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "layout/PageLayout.h"
#include "imaging/PageGeometry.h"
#include "imaging/PixHandle.h"
#include "reader/PageReading.h"

struct RefinedPageRead {
  int Width = 0;  // of the page read
  int Height = 0;
  std::size_t MarkCount = 0;
  PageLayout Layout;
};

// ReadLoadedPageRefined(score, ink, set)
// LabelInkRuns over ink (PreparedPage::Ink, let go once labelled) or, when
// null, over WorkImage, then LayOutPage with score and set. A missing or empty
// WorkImage reads as a page without marks.
RefinedPageRead ReadLoadedPageRefined(const LineMarkScorer& score, std::shared_ptr<Pix> ink = nullptr,
                                      CharacterSet set = CharacterSet::Every);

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
