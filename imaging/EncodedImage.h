// A whole image file in memory, decoded page by page: every format the
// reader takes but BMP, which keeps the window's own decoder. TIFF goes
// through libtiff directly (TiffPages); the others through the imaging
// library, each after its header has been judged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/ImageFormat.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "imaging/PageOptions.h"
#include "imaging/PdfPages.h"
#include "imaging/PixHandle.h"

class PdfDocument;
class TiffPages;

class EncodedImage {
 public:
  // bytes: the whole file; format: DetectImageFormat's answer, one the
  // reader decodes (not Bmp).
  EncodedImage(std::vector<std::uint8_t> bytes, ImageFormat format);
  ~EncodedImage();
  EncodedImage(EncodedImage&&) noexcept;

  ImageFormat Format() const noexcept { return format_; }
  const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }

  // PageCount(limit)
  // The pages of a multi-page TIFF or a PDF, at most limit + 1 (more are
  // not counted); 1 for every other format. Throws InvalidImageMessage when
  // a TIFF's directory chain cannot be read, PdfPages' messages for a PDF.
  int PageCount(int limit = DefaultMaxPages) const;

  // DecodePage(index, fit, greyIsEnough, pdfDpi)
  // Page index: a PDF's page drawn at pdfDpi in 8-bit grey (PdfPages);
  // 1-bit (1 = ink) or 8-bit grey for a TIFF, as the imaging
  // library decodes it (any depth, no colour map) for the rest; with
  // greyIsEnough a colour JPEG comes as its luminance; without it a colour
  // PNG or TIFF keeps its colours (a read of --binarize none needs them). The
  // declared size is checked first, before anything is decoded: a page
  // wider or higher than MaxPageSide is refused with PageOverLimitMessage,
  // unless fit (it will be scaled down) allows it up to the BMP decoder's
  // bounds (MaxDecodedSide, MaxDecodedPixels). Pages of a TIFF cost least
  // in order. Errors: ImageMessages.h.
  PixHandle DecodePage(int index, bool fit, bool greyIsEnough = false, int pdfDpi = DefaultPdfDpi) const;

  // PdfPictureAsItIs(index): for a PDF, a scanned page's own image stream
  // (PdfPages::PictureAsItIs); empty for every other format.
  std::optional<PdfPicture> PdfPictureAsItIs(int index) const;

 private:
  std::vector<std::uint8_t> bytes_;
  ImageFormat format_;
  mutable std::unique_ptr<TiffPages> tiff_;  // open on the bytes from the first use on
  mutable std::unique_ptr<PdfDocument> pdf_;  // the same, through the PDF module
};

// QuietImagingLibrary(): stops the library's own diagnostics on stderr, so
// that a bad file gives only the reader's one line. Call once at start.
void QuietImagingLibrary();
