// A small PDF writer: objects appended as the pages come, the cross-
// reference table at the end. Objects 1 (catalogue), 2 (page tree) and 3
// (the font) are numbered first and written when known; every page adds
// its page, picture and content objects. Written with stdio, each write's
// failure kept and reported with the system's reason.
#include "reader/SearchablePdf.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// The object texts below spell these numbers out, as in 2 0 R and 3 0 obj, so both must change
// together.
constexpr int CatalogueObject = 1;
constexpr int PageTreeObject = 2;
constexpr int FontObject = 3;
// Opens each part, so AddParts notices input that isn't at a part's start.
const char* const PartMark = "zpdf";

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Eight bytes of length in the machine's own byte order, then the field, which may therefore hold
// any bytes.
void AppendField(std::string& part, std::string_view field) {
  const std::uint64_t size = field.size();
  part.append(reinterpret_cast<const char*>(&size), sizeof size);
  part.append(field);
}

// The next field of a part; false when the part is cut short.
bool NextField(std::string_view& parts, std::string_view& field) {
  std::uint64_t size = 0;
  if (parts.size() < sizeof size) return false;
  std::memcpy(&size, parts.data(), sizeof size);
  parts.remove_prefix(sizeof size);
  // Tested before the slice, since substr would quietly shorten a field whose size runs past the
  // end.
  if (size > parts.size()) return false;
  field = parts.substr(0, size);
  parts.remove_prefix(size);
  return true;
}

}  // namespace

std::string PdfPagePart(const PdfPicture& picture, const std::vector<PdfWord>& words) {
  // A point is 1/72 inch: at 300 dpi a pixel is 0.24 points, so 2480 pixels span 595.2. A DpiY of
  // 0 or less falls back to Dpi.
  const double pointsAcross = 72.0 / picture.Dpi, pointsDown = 72.0 / (picture.DpiY > 0 ? picture.DpiY : picture.Dpi);
  const double width = picture.Width * pointsAcross, height = picture.Height * pointsDown;
  const std::string image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(picture.Width) + " /Height " +
                            std::to_string(picture.Height) + " /ColorSpace " +
                            (picture.Colour ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent " +
                            std::to_string(picture.Bits) + (picture.Filter.empty() ? "" : " /Filter /" + picture.Filter) +
                            (picture.DecodeParms.empty() ? "" : " /DecodeParms " + picture.DecodeParms) +
                            " /Length " + std::to_string(picture.Data.size()) + " >>";
  // PDF paints an image into a unit square; cm stretches it to the page, and Q undoes that before
  // the text follows.
  const std::string content = Deflated("q " + Number(width) + " 0 0 " + Number(height) + " 0 0 cm /Im0 Do Q\n" +
                                       TextLayer(words, picture.Height, pointsAcross, pointsDown));
  std::string part = PartMark;
  AppendField(part, "[0 0 " + Number(width) + " " + Number(height) + "]");
  AppendField(part, image);
  AppendField(part, picture.Data);
  AppendField(part, content);
  return part;
}

SearchablePdf::SearchablePdf(std::string path) : path_(std::move(path)) {}

SearchablePdf::~SearchablePdf() {
  if (file_) std::fclose(file_);
}

void SearchablePdf::Fail(int error) {
  // With errno 0 strerror would report success, so EIO takes its place.
  throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(error != 0 ? error : EIO));
}

void SearchablePdf::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
  // Doubles as the file position that offsets_ records, so every byte has to go through here.
  written_ += bytes.size();
}

int SearchablePdf::StartObject() {
  // Must come right before the object's first byte is written, as the current position becomes its
  // offset.
  offsets_.push_back(written_);
  return static_cast<int>(offsets_.size());
}

void SearchablePdf::AddParts(std::string_view parts) {
  while (!parts.empty()) {  // each turn takes one whole part or throws
    std::string_view box, image, data, content;
    if (parts.substr(0, std::strlen(PartMark)) != PartMark) throw std::runtime_error("damaged page parts");
    parts.remove_prefix(std::strlen(PartMark));
    if (!NextField(parts, box) || !NextField(parts, image) || !NextField(parts, data) || !NextField(parts, content)) {
      throw std::runtime_error("damaged page parts");
    }
    // Opened only after the first part has been taken apart whole, so damaged input at the start
    // leaves the path untouched.
    if (!file_) {
      file_ = std::fopen(path_.c_str(), "wb");
      if (!file_) Fail(errno);
      // The binary comment says the file holds bytes past ASCII.
      Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
      // Reserves the slots of objects 1 to 3, so that StartObject numbers the first page's objects
      // 4, 5 and 6.
      offsets_.assign(FontObject, 0);
      offsets_[FontObject - 1] = written_;
      Write("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding\n" +
            HelveticaWidths() + " >>\nendobj\n");
    }
    const int imageObject = StartObject();
    Write(std::to_string(imageObject) + " 0 obj\n" + std::string(image) + "\nstream\n");
    Write(data);
    Write("\nendstream\nendobj\n");
    const int contentObject = StartObject();
    Write(std::to_string(contentObject) + " 0 obj\n<< /Length " + std::to_string(content.size()) +
          " /Filter /FlateDecode >>\nstream\n");
    Write(content);
    Write("\nendstream\nendobj\n");
    const int pageObject = StartObject();
    Write(std::to_string(pageObject) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(box) +
          " /Resources << /XObject << /Im0 " + std::to_string(imageObject) + " 0 R >> /Font << /F1 3 0 R >> >>" +
          " /Contents " + std::to_string(contentObject) + " 0 R >>\nendobj\n");
    pages_.push_back(pageObject);
  }
}

void SearchablePdf::Finish() {
  if (!file_) return;
  std::string kids;
  for (const int page : pages_) kids += std::to_string(page) + " 0 R ";
  offsets_[PageTreeObject - 1] = written_;
  Write("2 0 obj\n<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [ " + kids + "] >>\nendobj\n");
  offsets_[CatalogueObject - 1] = written_;
  Write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  const std::uint64_t table = written_;
  // The count includes object 0, the head of the free list: one page makes six objects and a table
  // of 7.
  std::string xref = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::uint64_t offset : offsets_) {
    char entry[24];
    // Readers find entries by multiplication, so each must be exactly 20 bytes: 10 digits, 5
    // digits, the n, three spaces and the newline.
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
    xref += entry;
  }
  Write(xref + "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
        std::to_string(table) + "\n%%EOF\n");
  // Cleared first, so the destructor won't close the file again when Fail throws.
  std::FILE* file = std::exchange(file_, nullptr);
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  // Saved before fclose can change errno; the file is closed even when the flush failed, and the
  // flush's error is then the one reported.
  const int error = errno;
  if (std::fclose(file) != 0 || !flushed) Fail(flushed ? errno : error);
}
