// What the reader may do to a page before the read: make it black and
// white, turn it straight, scale it down.
#pragma once

#include <string>

#include "imaging/BlackAndWhite.h"

// DefaultMaxPages: the pages of one file read unless told otherwise.
inline constexpr int DefaultMaxPages = 10000;

struct PageOptions {
  BlackAndWhiteChoice BlackAndWhite;
  bool Deskew = true;  // --deskew auto: pages that went through the black-and-white step
  bool Fit = false;    // --fit: scale a page larger than the read's limit down to it
  int MaxPages = DefaultMaxPages;  // --max-pages: the pages of a multi-page file read at most
};

// ApplyPageOption(options, word, value)
// Sets what --binarize auto|none|otsu|sauvola|N (N a grey level 1..255),
// --invert, --deskew auto|off, --fit or --max-pages N (1 .. 1000000000)
// (word, with its dashes) means;
// value is the option's value or nullptr. Returns the reason a value is
// refused, or an empty string.
// Example: ApplyPageOption(o, "--binarize", "140") sets Level 140.
std::string ApplyPageOption(PageOptions& options, const std::string& word, const char* value);
