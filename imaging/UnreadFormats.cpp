#include "imaging/UnreadFormats.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct Signature {
  std::size_t At;
  std::string_view Bytes;
  const char* Name;
  bool Document;  // not an image at all, as against an image format not read
};

// Signatures at fixed places; HEIF and AVIF carry their brand after "ftyp".
constexpr Signature Signatures[] = {
    {0, "%!PS", "PostScript", true},
    {0, "\xc5\xd0\xd3\xc6", "PostScript", true},  // DOS EPS binary header
    {0, "P7\n", "PAM", false},
    {0, "Pf\n", "PFM", false},
    {0, "PF\n", "PFM", false},
    {4, "ftypheic", "HEIF", false},
    {4, "ftypheix", "HEIF", false},
    {4, "ftypmif1", "HEIF", false},
    {4, "ftypmsf1", "HEIF", false},
    {4, "ftypavif", "AVIF", false},
};

bool IsText(std::string_view bytes) {
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 || byte == '\n' || byte == '\r' || byte == '\t' || byte >= 0x80;
  });
}

std::string Named(const char* name, bool document) {
  return document ? std::string("not an image file (") + name + ")"
                  : std::string("a format the reader does not read (") + name + ")";
}

}  // namespace

std::string UnreadFileMessage(const std::uint8_t* head, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(head), size);
  for (const Signature& signature : Signatures) {
    if (bytes.size() >= signature.At + signature.Bytes.size() &&
        bytes.substr(signature.At, signature.Bytes.size()) == signature.Bytes) {
      return Named(signature.Name, signature.Document);
    }
  }
  // SVG is text: an XML declaration or comments may come first.
  if (IsText(bytes)) return Named(bytes.find("<svg") != std::string_view::npos ? "SVG" : "text", true);
  return "not an image file the reader knows";
}
