// One page read for the Python module: the workspace lock, the chosen
// template set for the exact reading, the reading room's read, and
// everything the reader's JSON and hOCR show of it, copied out before the
// lock is let go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "python/module/PixelPage.h"
#include "python/module/TemplateSet.h"
#include "imaging/PageOptions.h"
#include "imaging/PagePreparation.h"
#include "layout/PageBudget.h"
#include "reading/PageReading.h"
#include "reading/RefinedPageRead.h"
#include "recognition/refined/LetterModel.h"

struct PageResult {
  int PageCount = 1;                 // pages in the file (a multi-page TIFF has several)
  int Width = 0;                     // the file page's size, as the JSON gives it
  int Height = 0;
  std::int32_t LabelCount = 0;
  std::int32_t AverageWidth = 0;
  std::vector<ComponentBox> Boxes;   // in reading order, in the file's pixels
  std::vector<HuFeatures> Features;  // entry i for Boxes[i]
  std::string Text;
  PageReading Letters;               // per letter: box (file's pixels), letter, distance, confidence
  bool Refined = false;              // read by the refined reading
  RefinedPageRead Layout;            // the refined reading's page stage, in the file's pixels
  bool Rejects = true;               // a rejected mark is '~' (false: --no-reject)
  PreparedPage Prepared;             // what was done to the page before the read
};

// ReadFilePage(path, page, options, templates)
// ReadBytesPage(bytes, page, options, templates)
// ReadPixelPage(pixels, options, templates)
// Each takes the workspace lock and reads page `page` (an index from 0;
// the package counts from 1) of an image file, of an image file's bytes,
// or the pixels through the reading room, prepared as the reader prepares
// it with options: with a model the default reading (as zerdali-read: its
// own labeling and page stage, so Boxes are the letters', Features is
// empty, LabelCount and AverageWidth 0, and Layout holds the page stage's
// read; rejects false as --no-reject; templates unused and may be null),
// without one the window's read with templates installed. Errors are
// the program's exceptions with zerdali-read's messages; a page index
// outside the file is std::out_of_range, the page named as given. budget
// bounds the default reading's page stage; characters as --characters. The
// caller must not hold the GIL.
PageResult ReadFilePage(const std::string& path, std::int64_t page, const PageOptions& options,
                        const TemplateSet* templates, const LetterModel* model, bool rejects = true,
                        const PageBudget& budget = {}, CharacterSet characters = CharacterSet::Every);
PageResult ReadBytesPage(std::vector<std::uint8_t> bytes, std::int64_t page, const PageOptions& options,
                         const TemplateSet* templates, const LetterModel* model, bool rejects = true,
                         const PageBudget& budget = {}, CharacterSet characters = CharacterSet::Every);
PageResult ReadPixelPage(const PixelPage& pixels, const PageOptions& options, const TemplateSet* templates,
                         const LetterModel* model, bool rejects = true, const PageBudget& budget = {},
                         CharacterSet characters = CharacterSet::Every);
