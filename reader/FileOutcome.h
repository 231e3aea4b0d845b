// What reading one file gives: the bytes it adds to standard output and to
// standard error, and whether it failed. Whoever ran the read writes them,
// in the order the files were given.
#pragma once

#include <string>

struct FileOutcome {
  std::string Out;
  std::string Err;
  bool Failed = false;
  std::string Pdf = {};  // --pdf to one document: the pages' parts (PdfPagePart)
};
