// Signatures of the formats the reader decodes.
#include "imaging/ImageFormat.h"

#include <cstring>

namespace {

bool StartsWith(const std::uint8_t* head, std::size_t size, const char* magic, std::size_t length) {
  // The size test comes first so that memcmp stays inside head; the length is passed in because
  // some signatures contain zero bytes, where strlen would stop.
  return size >= length && std::memcmp(head, magic, length) == 0;
}

// Netpbm: 'P' and a type digit 1..6 (plain or raw bitmap, greymap,
// pixmap), then white space.
bool IsPnm(const std::uint8_t* head, std::size_t size) {
  // Three bytes must be there before head[2] is read: "P6\n" passes, "P7\n" and "P65" do not.
  if (size < 3 || head[0] != 'P' || head[1] < '1' || head[1] > '6') return false;
  const std::uint8_t next = head[2];
  return next == ' ' || next == '\t' || next == '\n' || next == '\r';
}

}  // namespace

// No two signatures here match the same bytes, so the order of the tests does not affect the
// result; adding one that is a prefix of another would change that.
ImageFormat DetectImageFormat(const std::uint8_t* head, std::size_t size) {
  if (StartsWith(head, size, "BM", 2)) return ImageFormat::Bmp;
  if (StartsWith(head, size, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
  if (StartsWith(head, size, "II*\0", 4) || StartsWith(head, size, "MM\0*", 4)) return ImageFormat::Tiff;
  if (StartsWith(head, size, "\xff\xd8\xff", 3)) return ImageFormat::Jpeg;
  if (StartsWith(head, size, "GIF87a", 6) || StartsWith(head, size, "GIF89a", 6)) return ImageFormat::Gif;
  // RIFF also opens other containers such as WAV, so the type at offset 8 decides; bytes 4 to 7
  // hold a length and are not compared.
  if (size >= 12 && StartsWith(head, size, "RIFF", 4) && std::memcmp(head + 8, "WEBP", 4) == 0) {
    return ImageFormat::WebP;
  }
  // A JPEG 2000 file (a box structure) or a bare codestream.
  if (StartsWith(head, size, "\0\0\0\x0cjP  \r\n\x87\n", 12) || StartsWith(head, size, "\xff\x4f\xff\x51", 4)) {
    return ImageFormat::Jpeg2000;
  }
  if (IsPnm(head, size)) return ImageFormat::Pnm;
  if (StartsWith(head, size, "%PDF-", 5)) return ImageFormat::Pdf;
  return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Png: return "png";
    case ImageFormat::Tiff: return "tiff";
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Pnm: return "pnm";
    case ImageFormat::Gif: return "gif";
    case ImageFormat::WebP: return "webp";
    case ImageFormat::Jpeg2000: return "jpeg2000";
    case ImageFormat::Pdf: return "pdf";
    // Without a default case, a compiler can warn when a new format has no name here.
    case ImageFormat::Unknown: break;
  }
  return "unknown";
}
