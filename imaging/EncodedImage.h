// A whole image file in memory, decoded page by page: every format the
// reader takes but BMP, which keeps the window's own decoder. TIFF goes
// through libtiff directly (TiffPages); the others through the imaging
// library, each after its header has been judged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/ImageFormat.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "imaging/PageOptions.h"
#include "imaging/PixHandle.h"

class TiffPages;

class EncodedImage {
 public:
  // bytes: the whole file; format: DetectImageFormat's answer, one the
  // reader decodes (not Bmp).
  EncodedImage(std::vector<std::uint8_t> bytes, ImageFormat format);
  ~EncodedImage();
  EncodedImage(EncodedImage&&) noexcept;

  ImageFormat Format() const noexcept { return format_; }

  // PageCount(limit)
  // The pages of a multi-page TIFF, at most limit + 1 (more are not
  // counted); 1 for every other format. Throws InvalidImageMessage when a
  // TIFF's directory chain cannot be read.
  int PageCount(int limit = DefaultMaxPages) const;

  // DecodePage(index, fit, greyIsEnough)
  // Page index: 1-bit (1 = ink) or 8-bit grey for a TIFF, as the imaging
  // library decodes it (any depth, no colour map) for the rest; with
  // greyIsEnough a colour JPEG comes as its luminance; without it a colour
  // PNG or TIFF keeps its colours (a read of --binarize none needs them). The
  // declared size is checked first, before anything is decoded: a page
  // wider or higher than MaxPageSide is refused with PageOverLimitMessage,
  // unless fit (it will be scaled down) allows it up to the BMP decoder's
  // bounds (MaxDecodedSide, MaxDecodedPixels). Pages of a TIFF cost least
  // in order. Errors: ImageMessages.h.
  PixHandle DecodePage(int index, bool fit, bool greyIsEnough = false) const;

 private:
  std::vector<std::uint8_t> bytes_;
  ImageFormat format_;
  mutable std::unique_ptr<TiffPages> tiff_;  // open on the bytes from the first use on
};

// QuietImagingLibrary(): stops the library's own diagnostics on stderr, so
// that a bad file gives only the reader's one line. Call once at start.
void QuietImagingLibrary();
