// The PDF's structure as qpdf reads it, strictly (no repair): the check
// that a file holds together before poppler sees it, and which pages are
// one scanned picture, a page whose content does nothing but draw one
// image over the whole page. Such a page is drawn at its picture's own
// resolution, and its picture's stream can go into a searchable PDF as it
// is, without drawing it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "imaging/PdfPicture.h"

class QPDF;

struct PdfScanPage {
  double DpiX = 0;  // the picture's pixels an inch across the page
  double DpiY = 0;
  // The picture's stream as the file holds it, when a searchable PDF can
  // take it so: a grey or RGB image of 1 or 8 bits, CCITT, DCT, Flate or
  // no filter, every parameter a plain value; AsItIs false otherwise.
  PdfPicture Picture;
};

class PdfScanPages {
 public:
  // PdfScanPages(data, size)
  // The bytes stay the caller's. Opens the file and walks its page tree
  // without repairing anything; throws Exception PdfLockedMessage for a
  // file that needs a password, PdfDamagedMessage with qpdf's reason for
  // one whose cross-reference table, trailer or page tree is broken
  // (poppler would rebuild them, at a cost a crafted file can make
  // unbounded). An encrypted file that opens has no scanned pages.
  PdfScanPages(const std::uint8_t* data, std::size_t size);
  ~PdfScanPages();
  PdfScanPages(const PdfScanPages&) = delete;
  PdfScanPages& operator=(const PdfScanPages&) = delete;

  // ScanPage(index)
  // The picture of page index (from 0) when the page is one upright picture
  // over its whole crop box, drawn with at most a few operators; empty for
  // any other page, and for any page qpdf finds fault with.
  std::optional<PdfScanPage> ScanPage(int index) const;

 private:
  std::unique_ptr<QPDF> pdf_;
  bool encrypted_ = false;  // no page is a scan
};
