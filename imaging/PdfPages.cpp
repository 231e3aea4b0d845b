// PDF through poppler's C++ binding. Poppler opens almost anything, quietly
// rebuilding what is broken; the reader would rather say a file is damaged
// than read half a page, so poppler's complaints are caught while it opens
// the file and while it draws each page, and the first one ends that step.
#include "imaging/PdfPages.h"

#include <leptonica/allheaders.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "imaging/PdfScanPages.h"
#include "platform/Exception.h"

namespace {

// Where a PDF's end of file marker may stand: within its last 1024 bytes.
constexpr std::size_t EndMarkerWindow = 1024;

// Poppler's complaints while one step runs; the reader is one thread per
// process (the module reads under one lock), so one hook at a time.
class PopplerComplaints {
 public:
  PopplerComplaints() { poppler::set_debug_error_function(&PopplerComplaints::Heard, this); }
  ~PopplerComplaints() { poppler::set_debug_error_function(&PopplerComplaints::Ignored, nullptr); }
  PopplerComplaints(const PopplerComplaints&) = delete;
  PopplerComplaints& operator=(const PopplerComplaints&) = delete;

  bool Any() const { return !first_.empty(); }
  // "damaged pdf file: Invalid XRef entry 5"
  std::string Message(const std::string& where = {}) const {
    return std::string(PdfDamagedMessage) + (where.empty() ? "" : " (" + where + ")") + ": " + first_;
  }

 private:
  static void Heard(const std::string& message, void* closure) {
    auto& self = *static_cast<PopplerComplaints*>(closure);
    if (self.first_.empty()) self.first_ = Plain(message);
  }
  static void Ignored(const std::string&, void*) {}

  // "error (4161): Weird page contents<0a>" -> "Weird page contents"
  static std::string Plain(std::string_view message) {
    const std::size_t colon = message.find(": ");
    if (message.rfind("error", 0) == 0 && colon != std::string_view::npos) message.remove_prefix(colon + 2);
    std::string plain;
    for (std::size_t i = 0; i < message.size() && plain.size() < 200; ++i) {
      if (message.substr(i, 4) == "<0a>") {
        i += 3;
        continue;
      }
      const auto c = static_cast<unsigned char>(message[i]);
      plain += c < 0x20 || c >= 0x7f ? ' ' : message[i];
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain.empty() ? "unreadable" : plain;
  }

  std::string first_;
};

bool HasEndMarker(const std::uint8_t* data, std::size_t size) {
  const std::size_t from = size > EndMarkerWindow ? size - EndMarkerWindow : 0;
  const std::string_view tail(reinterpret_cast<const char*>(data) + from, size - from);
  return tail.find("%%EOF") != std::string_view::npos;
}

// The drawn side in pixels of a side of `points`, as poppler rounds it, at
// most INT_MAX; -1 for a side no page has (not a number, under a pixel).
long long DrawnSide(double points, double dpi) {
  const double pixels = points * dpi / 72.0;
  if (std::isnan(pixels) || pixels < 0.5) return -1;
  return pixels >= INT_MAX ? INT_MAX : std::llround(pixels);
}

}  // namespace

PdfPages::PdfPages(const std::uint8_t* data, std::size_t size) {
  if (!HasEndMarker(data, size)) throw Exception(PdfTruncatedMessage);
  if (size > static_cast<std::size_t>(INT_MAX)) throw Exception(PdfDamagedMessage);
  scans_ = std::make_unique<PdfScanPages>(data, size);  // the structure checked before poppler opens it
  const PopplerComplaints complaints;
  document_.reset(poppler::document::load_from_raw_data(reinterpret_cast<const char*>(data), static_cast<int>(size)));
  if (!document_ && complaints.Message().find("password") != std::string::npos) throw Exception(PdfLockedMessage);
  if (document_ && document_->is_locked()) throw Exception(PdfLockedMessage);
  if (!document_ || complaints.Any()) throw Exception(complaints.Any() ? complaints.Message() : PdfDamagedMessage);
  // The page tree is read now, so that a broken one is told before any page.
  if (document_->pages() < 0 || complaints.Any()) throw Exception(complaints.Message());
}

PdfPages::~PdfPages() = default;

int PdfPages::PageCount(int limit) const {
  const PopplerComplaints complaints;
  const int pages = document_->pages();
  if (complaints.Any()) throw Exception(complaints.Message());
  return std::clamp(pages, 0, limit + 1);
}

std::optional<PdfPicture> PdfPages::PictureAsItIs(int index) const {
  std::optional<PdfScanPage> scan = scans_->ScanPage(index);
  if (!scan || !scan->Picture.AsItIs) return std::nullopt;
  return std::move(scan->Picture);
}

PixHandle PdfPages::DecodePage(int index, bool fit, int dpi) const {
  const std::string where = "page " + std::to_string(index + 1);
  double dpiX = dpi, dpiY = dpi;
  if (const std::optional<PdfScanPage> scan = scans_->ScanPage(index);
      scan && scan->DpiX >= MinPdfDpi && scan->DpiX <= MaxPdfDpi && scan->DpiY >= MinPdfDpi && scan->DpiY <= MaxPdfDpi) {
    dpiX = scan->DpiX;
    dpiY = scan->DpiY;
  }
  const PopplerComplaints complaints;
  const std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page || complaints.Any()) throw Exception(complaints.Any() ? complaints.Message(where) : PdfDamagedMessage);
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  const bool sideways = page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape;
  long long width = DrawnSide(box.width(), sideways ? dpiY : dpiX), height = DrawnSide(box.height(), sideways ? dpiX : dpiY);
  if (sideways) std::swap(width, height);
  if (width < 0 || height < 0) throw Exception(PdfDamagedMessage + std::string(" (") + where + ": no page size)");
  const auto shown = [](long long side) { return static_cast<int>(std::min<long long>(side, INT_MAX)); };
  // Held to the limit with a pixel to spare a side for poppler's rounding.
  if (!PageWithinLimit(shown(width + 1LL), shown(height + 1LL), fit)) {
    throw Exception(PageOverLimitMessage(shown(width), shown(height), fit));
  }
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
  const poppler::image drawn = renderer.render_page(page.get(), dpiX, dpiY);
  if (complaints.Any()) throw Exception(complaints.Message(where));
  if (!drawn.is_valid() || drawn.format() != poppler::image::format_gray8 || drawn.width() <= 0 ||
      drawn.height() <= 0 || !PageWithinLimit(drawn.width(), drawn.height(), fit)) {
    throw Exception(PdfDamagedMessage + std::string(" (") + where + ": not drawn)");
  }
  PixHandle grey(pixCreate(drawn.width(), drawn.height(), 8));
  if (!grey) throw Exception(PdfDamagedMessage + std::string(" (") + where + ": no memory for the page)");
  pixSetResolution(grey.get(), static_cast<l_int32>(std::lround(dpiX)), static_cast<l_int32>(std::lround(dpiY)));
  const l_int32 wordsPerLine = pixGetWpl(grey.get());
  l_uint32* const rows = pixGetData(grey.get());
  for (int y = 0; y < drawn.height(); ++y) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(drawn.const_data()) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.bytes_per_row());
    l_uint32* const to = rows + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    for (int x = 0; x < drawn.width(); ++x) SET_DATA_BYTE(to, x, from[x]);
  }
  return grey;
}
