// Loading the pages of one file into WorkImage: a BMP through the window's
// own decoder, every other format the reader knows through the imaging
// library; standard input for "-".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reader/EncodedImage.h"
#include "reader/PageOptions.h"
#include "reader/PagePreparation.h"

// StdinName: the file name that stands for standard input.
inline constexpr const char* StdinName = "-";

class PageFile {
 public:
  // PageFile(file)
  // Reads file (or standard input for "-") far enough to tell its format
  // by content; a file of any other format than BMP is read whole (at most
  // MaxEncodedBytes). Errors: "Cannot open file <file>", "Stream read
  // error", and a file over MaxEncodedBytes.
  explicit PageFile(const std::string& file);

  // PageCount(): 1, or the pages of a multi-page TIFF.
  int PageCount() const;

  // Load(index, options)
  // Page index into Workspace.WorkImage as PreparePage or PrepareBmpPage
  // leave it. A BMP (or a file of no format the reader knows) is decoded as
  // the window does, with its errors ("Bitmap image is not valid", ...).
  PreparedPage Load(int index, const PageOptions& options) const;

 private:
  std::string file_;
  std::optional<EncodedImage> encoded_;  // empty: the BMP decoder's file
  std::shared_ptr<const std::vector<std::uint8_t>> standardInput_;  // "-" read as a BMP
};
