// What the reader may do to a page before the read: make it black and
// white, turn it straight, scale it down.
#pragma once

#include <string>

#include "imaging/BlackAndWhite.h"
#include "imaging/PdfPages.h"

// DefaultMaxPages: the pages of one file read unless told otherwise.
inline constexpr int DefaultMaxPages = 10000;

struct PageOptions {
  BlackAndWhiteChoice BlackAndWhite;
  bool Deskew = true;  // --deskew auto: pages that went through the black-and-white step
  bool Fit = false;    // --fit: scale a page larger than the read's limit down to it
  int MaxPages = DefaultMaxPages;  // --max-pages: the pages of a multi-page file read at most
  int PdfDpi = DefaultPdfDpi;      // --pdf-dpi: the resolution a PDF page is drawn at
  // Not an option: the refined reading without a picture asks for the page
  // as PreparedPage::Ink rather than in WorkImage's 4 bytes a pixel.
  bool InkPage = false;
  // Not an option either: --pdf asks for the page's picture as decoded
  // (PreparedPage::Picture).
  bool KeepPicture = false;
};

// ApplyPageOption(options, word, value)
// Sets what --binarize auto|none|otsu|sauvola|N (N a grey level 1..255),
// --invert, --deskew auto|off, --fit, --max-pages N (1 .. 1000000000) or
// --pdf-dpi N (36 .. 1200)
// (word, with its dashes) means;
// value is the option's value or nullptr. Returns the reason a value is
// refused, or an empty string.
// Example: ApplyPageOption(o, "--binarize", "140") sets Level 140.
std::string ApplyPageOption(PageOptions& options, const std::string& word, const char* value);
