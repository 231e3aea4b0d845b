// What reading one file gives: the bytes it adds to standard output and to
// standard error, and whether it failed. Whoever ran the read writes them,
// in the order the files were given.
#pragma once

#include <memory>
#include <string>

#include "reader/HocrSpool.h"

struct FileOutcome {
  std::string Out;
  std::string Err;
  bool Failed = false;
  std::string Pdf = {};  // --pdf to one document: the pages' parts (PdfPagePart)
  // A worker's pages as they were written, kept in a temporary file: the
  // output is these bytes, then Out.
  std::shared_ptr<HocrSpool> Spooled = {};
};
