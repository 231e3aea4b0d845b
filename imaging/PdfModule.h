// A PDF opened through the PDF module. The module, and with it the PDF
// libraries, is loaded the first time a PDF is met, so that a run that
// meets none does not pay for linking them at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imaging/PdfModuleCalls.h"
#include "imaging/PdfPicture.h"
#include "imaging/PixHandle.h"

class PdfDocument {
 public:
  // PdfDocument(data, size)
  // The bytes stay the caller's and must outlive this. Throws Exception
  // naming the module when it cannot be loaded (missing, unloadable, of
  // another version); PdfPages' refusals of the file otherwise.
  PdfDocument(const std::uint8_t* data, std::size_t size);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // As PdfPages' own.
  int PageCount(int limit) const;
  PixHandle DecodePage(int index, bool fit, int dpi) const;
  std::optional<PdfPicture> PictureAsItIs(int index) const;

 private:
  const PdfModuleCalls& calls_;
  PdfPages* document_;
};
