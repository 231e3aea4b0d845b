// The PDF module's entry: PdfPages behind the calls of PdfModuleCalls.
#include <leptonica/allheaders.h>

#include "imaging/PdfModuleCalls.h"
#include "imaging/PdfPages.h"

namespace {

// The caller owns the returned document until it passes it to Close. When the constructor throws,
// nothing is left to close.
PdfPages* Open(const std::uint8_t* data, std::size_t size) { return new PdfPages(data, size); }
void Close(PdfPages* document) noexcept { delete document; }
int PageCount(const PdfPages* document, int limit) { return document->PageCount(limit); }
Pix* DecodePage(const PdfPages* document, int index, bool fit, int dpi) {
  // Without release() the temporary handle would destroy the Pix before the caller received it.
  return document->DecodePage(index, fit, dpi).release();
}
std::optional<PdfPicture> PictureAsItIs(const PdfPages* document, int index) {
  return document->PictureAsItIs(index);
}

// Filled by position, so the order must follow the fields of PdfModuleCalls.
constexpr PdfModuleCalls Calls{PdfModuleVersion, &Open, &Close, &PageCount, &DecodePage, &PictureAsItIs};

}  // namespace

extern "C" [[gnu::visibility("default")]] const PdfModuleCalls* zerdali_pdf_calls() { return &Calls; }
