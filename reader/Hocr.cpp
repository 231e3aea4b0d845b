// hOCR written by hand: the document has a fixed shape, and every piece of
// outside text in it (file names only) goes through XmlText.
#include "reader/Hocr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "reader/Confidence.h"

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at text[at], or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  constexpr std::uint32_t Lowest[] = {0, 0, 0x80, 0x800, 0x10000};  // by length
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < Lowest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}

struct Box {
  int X0, Y0, X1, Y1;  // x1, y1 one past the end
};

Box ToBox(const ComponentBox& box) { return {box.MinX, box.MinY, box.MaxX + 1, box.MaxY + 1}; }

Box Union(const Box& a, const Box& b) {
  return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

std::string BoxText(const Box& box) {
  return std::to_string(box.X0) + " " + std::to_string(box.Y0) + " " + std::to_string(box.X1) + " " +
         std::to_string(box.Y1);
}

std::string Format(const char* pattern, double value) {
  char text[40];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// A quoted hOCR string property: backslash before " and \, then XML.
std::string HocrString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return XmlText(quoted + "\"");
}

// Components [first, last) of one word.
std::string HocrWord(const PageReading& page, std::size_t first, std::size_t last, const std::string& pageId,
                     int wordNumber) {
  Box bounds = ToBox(page.Components[first].Box);
  double weakest = 100.0;
  std::string boxes, confidences, letters;
  for (std::size_t i = first; i < last; ++i) {
    const ComponentReading& c = page.Components[i];
    const Box box = ToBox(c.Box);
    const double confidence = ConfidenceFromDistance(c.Distance);
    bounds = Union(bounds, box);
    weakest = std::min(weakest, confidence);
    const char* separator = i == first ? "" : " ";
    boxes += separator + BoxText(box);
    confidences += separator + Format("%.2f", confidence);
    letters += "<span class=\"ocrx_cinfo\" title=\"x_bboxes " + BoxText(box) + "; x_conf " +
               Format("%.2f", confidence) + "; x_dist " + Format("%.9g", c.Distance) + "\">" + c.Letter +
               "</span>";
  }
  return "<span class=\"ocrx_word\" id=\"word_" + pageId + "_" + std::to_string(wordNumber) +
         "\" title=\"bbox " + BoxText(bounds) + "; x_wconf " + std::to_string(static_cast<int>(std::floor(weakest))) +
         "; x_bboxes " + boxes + "; x_confs " + confidences + "\">" + letters + "</span>";
}

}  // namespace

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {  // each turn consumes at least one byte
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; ++at; continue;
      case '<': out += "&lt;"; ++at; continue;
      case '>': out += "&gt;"; ++at; continue;
      case '"': out += "&quot;"; ++at; continue;
      case '\'': out += "&#39;"; ++at; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      out += Replacement;
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      out += Replacement;
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string HocrDocumentStart(std::string_view version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
         "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
         " <head>\n"
         "  <title>zerdali-read</title>\n"
         "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
         "  <meta name=\"ocr-system\" content=\"zerdali-read " +
         XmlText(version) +
         "\" />\n"
         "  <meta name=\"ocr-capabilities\" content=\"ocr_page ocr_line ocrx_word ocrx_cinfo ocrp_wconf\" />\n"
         " </head>\n"
         " <body>\n";
}

std::string HocrDocumentEnd() { return " </body>\n</html>\n"; }

std::string HocrPage(std::string_view file, int pageIndex, const PageReading& page, int subpage,
                     std::string_view note) {
  const int pageNumber = pageIndex + 1;
  const std::string id = std::to_string(pageNumber) + (subpage > 0 ? "_" + std::to_string(subpage) : "");
  std::string out = "  <div class=\"ocr_page\" id=\"page_" + id + "\" title=\"image " +
                    HocrString(file) + "; bbox 0 0 " + std::to_string(page.Width) + " " +
                    std::to_string(page.Height) + "; ppageno " + std::to_string(pageIndex) +
                    (note.empty() ? "" : "; x_zerdali_prepared " + XmlText(note)) + "\">\n";
  const std::vector<ComponentReading>& parts = page.Components;
  int lineNumber = 0, wordNumber = 0;
  for (std::size_t lineStart = 0; lineStart < parts.size();) {  // one line per turn
    std::size_t lineEnd = lineStart + 1;
    while (lineEnd < parts.size() && parts[lineEnd].Line == parts[lineStart].Line) ++lineEnd;
    Box bounds = ToBox(parts[lineStart].Box);
    for (std::size_t i = lineStart; i < lineEnd; ++i) bounds = Union(bounds, ToBox(parts[i].Box));
    out += "   <span class=\"ocr_line\" id=\"line_" + id + "_" + std::to_string(++lineNumber) +
           "\" title=\"bbox " + BoxText(bounds) + "\">";
    for (std::size_t wordStart = lineStart; wordStart < lineEnd;) {  // one word per turn
      std::size_t wordEnd = wordStart + 1;
      while (wordEnd < lineEnd && !parts[wordEnd].StartsWord) ++wordEnd;
      if (wordStart > lineStart) out += ' ';
      out += HocrWord(page, wordStart, wordEnd, id, ++wordNumber);
      wordStart = wordEnd;
    }
    out += "</span>\n";
    lineStart = lineEnd;
  }
  return out + "  </div>\n";
}
