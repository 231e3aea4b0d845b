// The pages of a PDF file in memory, through poppler: the document is opened
// once, its pages counted from the page tree before any is drawn, and each
// page drawn straight into the 8-bit grey page the read takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "imaging/PdfPicture.h"
#include "imaging/PixHandle.h"

namespace poppler {
class document;
}
class PdfScanPages;

// DefaultPdfDpi: the resolution a PDF page is drawn at unless told otherwise.
inline constexpr int DefaultPdfDpi = 300;
// The resolutions --pdf-dpi accepts.
inline constexpr int MinPdfDpi = 36;
inline constexpr int MaxPdfDpi = 1200;

// The reader's words for a PDF it cannot take.
inline constexpr const char* PdfTruncatedMessage = "truncated pdf file (no end of file marker)";
inline constexpr const char* PdfDamagedMessage = "damaged pdf file";
inline constexpr const char* PdfLockedMessage = "pdf file protected by a password, which the reader does not read";

class PdfPages {
 public:
  // PdfPages(data, size)
  // The bytes stay the caller's and must outlive this. Refuses, before any
  // page is drawn: a file whose last 1024 bytes hold no "%%EOF" (cut short:
  // PdfTruncatedMessage), one whose cross-reference table, trailer or
  // page tree qpdf finds broken (PdfScanPages: PdfDamagedMessage with
  // qpdf's reason), one poppler cannot open or opens only complaining
  // (PdfDamagedMessage with poppler's first complaint), one that needs a
  // password (PdfLockedMessage).
  PdfPages(const std::uint8_t* data, std::size_t size);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // PageCount(limit): the pages the page tree holds, at most limit + 1.
  int PageCount(int limit) const;

  // DecodePage(index, fit, dpi)
  // Page index (from 0) drawn as 8-bit grey: a page that is one scanned
  // picture (PdfScanPages) at the picture's own resolution when that lies
  // within MinPdfDpi .. MaxPdfDpi, so at its own pixels; any other at dpi;
  // its resolution set to what it was drawn at. The drawn size, from the page's crop box and turn, is held to
  // PageWithinLimit(fit) before anything is drawn (PageOverLimitMessage);
  // a page poppler complains about while drawing it fails with
  // PdfDamagedMessage and the complaint.
  PixHandle DecodePage(int index, bool fit, int dpi) const;

  // PictureAsItIs(index): a scanned page's own image stream, when a
  // searchable PDF can take it as it is (PdfScanPage::Picture); else empty.
  std::optional<PdfPicture> PictureAsItIs(int index) const;

 private:
  std::unique_ptr<poppler::document> document_;
  std::unique_ptr<PdfScanPages> scans_;
};

