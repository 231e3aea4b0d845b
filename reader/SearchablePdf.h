// The searchable PDF: each page read as its own picture with the reading's
// words as invisible text over it. A page is made where it is read (a
// worker) as a self-contained part; the document is written where the
// parts come together, one page at a time, so its size in memory is one
// page whatever the number of pages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/PdfPicture.h"
#include "reader/PdfTextLayer.h"

// PdfPagePart(picture, words)
// One page, serialised: its size in points (the picture at its
// resolution), the picture's image stream and the page's content stream.
std::string PdfPagePart(const PdfPicture& picture, const std::vector<PdfWord>& words);

class SearchablePdf {
 public:
  // SearchablePdf(path): nothing is written until the first page; a
  // document without pages writes no file.
  explicit SearchablePdf(std::string path);
  ~SearchablePdf();
  SearchablePdf(const SearchablePdf&) = delete;
  SearchablePdf& operator=(const SearchablePdf&) = delete;

  // AddParts(parts)
  // Appends the pages of parts (PdfPagePart's, one after another). Throws
  // std::runtime_error "cannot write PATH: reason" when the file cannot be
  // made or written, and "damaged page parts" for parts not made by
  // PdfPagePart; the pages before stay.
  void AddParts(std::string_view parts);

  // Finish(): writes the page tree, the catalogue and the cross-reference
  // table and closes the file (nothing when no page was added). Throws as
  // AddParts.
  void Finish();

  std::size_t Pages() const { return pages_.size(); }

 private:
  void Write(std::string_view bytes);
  int StartObject();
  [[noreturn]] void Fail(int error);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::uint64_t written_ = 0;
  std::vector<std::uint64_t> offsets_;  // per object from 1; 0: not yet written
  std::vector<int> pages_;              // page objects
};
