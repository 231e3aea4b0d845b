// A whole image file in memory, decoded page by page with the imaging
// library: every format the reader takes but BMP, which keeps the window's
// own decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ImageFormat.h"
#include "imaging/PixHandle.h"

// MaxPageSide: the widest and highest page the reader decodes at all; a
// page's declared size is checked against it before any pixel is decoded.
inline constexpr int MaxPageSide = 10000;

// MaxEncodedBytes: the largest file the reader loads into memory (an
// uncompressed 10000 x 10000 page of four bytes a pixel, with room to spare).
inline constexpr std::size_t MaxEncodedBytes = std::size_t{512} * 1024 * 1024;

class EncodedImage {
 public:
  // bytes: the whole file; format: DetectImageFormat's answer, not Bmp or
  // Unknown.
  EncodedImage(std::vector<std::uint8_t> bytes, ImageFormat format);

  ImageFormat Format() const noexcept { return format_; }

  // PageCount(): the pages of a multi-page TIFF, 1 for every other format.
  // Throws InvalidImage when a TIFF's directory cannot be read.
  int PageCount() const;

  // DecodePage(index, fit)
  // Page index (from 0) as the library decodes it (any depth, no colour
  // map). The declared size is checked first, before anything is decoded:
  // a page wider or higher than MaxPageSide is refused with
  // PageOverLimitMessage, unless fit (it will be scaled down) allows it up
  // to the BMP decoder's bounds (MaxDecodedSide, MaxDecodedPixels).
  // Errors: InvalidImageMessage (a header or the data unreadable).
  PixHandle DecodePage(int index, bool fit) const;

 private:
  std::vector<std::uint8_t> bytes_;
  ImageFormat format_;
};

// The messages of a page that cannot be decoded.
std::string InvalidImageMessage(ImageFormat format);
std::string PageOverLimitMessage(int width, int height, bool fit);

// PageWithinLimit(width, height, fit): what DecodePage allows.
bool PageWithinLimit(int width, int height, bool fit);

// QuietImagingLibrary(): stops the library's own diagnostics on stderr, so
// that a bad file gives only the reader's one line. Call once at start.
void QuietImagingLibrary();
