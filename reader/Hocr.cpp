// hOCR written by hand: the document has a fixed shape, and every piece of
// outside text in it (file names only) goes through XmlText.
#include "reader/Hocr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "reading/Confidence.h"
#include "reader/Utf8.h"

namespace {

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

// Line bottoms are pixel edges: a letter whose last row is MaxY sits on the
// edge MaxY + 1, as the boxes' x1 y1 are one past the end.
struct Baseline {
  double Slope = 0;
  double Offset = 0;  // from the line box's bottom edge, at its left edge
};

// Least squares through the letters' bottom edges against their centres,
// leaving out letters that hang below the line's usual bottom (a tail, a
// stray mark) by more than an eighth of the usual letter height: the
// middle values say where the line sits, so one tail cannot pull the fit.
Baseline FitBaseline(const std::vector<ComponentReading>& parts, std::size_t first, std::size_t last, const Box& line) {
  std::vector<int> bottoms, heights;
  for (std::size_t i = first; i < last; ++i) {
    bottoms.push_back(parts[i].Box.MaxY + 1);
    heights.push_back(parts[i].Box.MaxY - parts[i].Box.MinY + 1);
  }
  // The lower middle: with two letters, the one that does not hang.
  const auto lowerMiddle = [](std::vector<int> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  };
  const double usualBottom = lowerMiddle(bottoms);
  const double allowance = std::max(1.0, lowerMiddle(heights) / 8.0);
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = first; i < last; ++i) {
    const double bottom = parts[i].Box.MaxY + 1;
    if (bottom > usualBottom + allowance) continue;
    const double x = (parts[i].Box.MinX + parts[i].Box.MaxX + 1) / 2.0 - line.X0;
    const double y = bottom - line.Y1;
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  Baseline fit;
  const double spread = n * sxx - sx * sx;  // 0 for one letter or letters in one column
  fit.Slope = spread > 0 ? (n * sxy - sx * sy) / spread : 0;
  fit.Offset = n > 0 ? (sy - fit.Slope * sx) / n : 0;
  return fit;
}

bool NeedsPercent(unsigned char byte) { return byte == '%' || byte == '"' || byte == ';' || byte < 0x20 || byte == 0x7F; }

// The image property's quoted name. hOCR strings have no escapes, and a
// ';' ends the property, so %, ", ;, control bytes and bytes that are not
// UTF-8 are written as %XX, as in a URL: the name can be told back exactly.
std::string ImageName(std::string_view file) {
  std::string encoded;
  for (std::size_t at = 0; at < file.size();) {  // each turn consumes at least one byte
    const auto byte = static_cast<unsigned char>(file[at]);
    const std::size_t length = NeedsPercent(byte) ? 0 : Utf8SequenceLength(file, at);
    if (length == 0) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      encoded += hex;
      ++at;
    } else {
      encoded.append(file.substr(at, length));
      at += length;
    }
  }
  return "&quot;" + XmlText(encoded) + "&quot;";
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
    const double confidence = c.Confidence;
    bounds = Union(bounds, box);
    weakest = std::min(weakest, confidence);
    const char* separator = i == first ? "" : " ";
    boxes += separator + BoxText(box);
    confidences += separator + Format("%.2f", confidence);
    letters += "<span class=\"ocrx_cinfo\" title=\"x_bboxes " + BoxText(box) + "; x_confs " +
               Format("%.2f", confidence) + "\">" + XmlText(std::string_view(&c.Letter, 1)) + "</span>";
  }
  return "<span class=\"ocrx_word\" id=\"word_" + pageId + "_" + std::to_string(wordNumber) +
         "\" title=\"bbox " + BoxText(bounds) + "; x_wconf " + std::to_string(static_cast<int>(std::floor(weakest))) +
         "; x_bboxes " + boxes + "; x_confs " + confidences + "\">" + letters + "</span>";
}

// text inside an XML comment, which may hold no "--".
std::string CommentText(std::string_view text) {
  std::string out = XmlText(text);
  for (std::size_t at = out.find("--"); at != std::string::npos; at = out.find("--", at)) out.replace(at, 2, "- ");
  return out;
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
      out += Utf8Replacement;
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      out += Utf8Replacement;
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string HocrDocumentStart(std::string_view version, std::size_t pageCount, bool refined) {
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
         // The exact reading has no blocks: its document stays as it was.
         "  <meta name=\"ocr-capabilities\" content=\"ocr_page " +
         std::string(refined ? "ocr_carea ocr_par " : "") +
         "ocr_line ocrx_word ocrx_cinfo ocrp_wconf\" />\n"
         // The templates are letters, not words of a language: undetermined.
         "  <meta name=\"ocr-langs\" content=\"und\" />\n"
         "  <meta name=\"ocr-scripts\" content=\"Latn\" />\n"
         "  <meta name=\"ocr-number-of-pages\" content=\"" +
         std::to_string(pageCount) +
         "\" />\n" +
         std::string(refined ? "  <meta name=\"zerdali-reading\" content=\"refined\" />\n" : "") +
         " </head>\n"
         " <body>\n";
}

std::string HocrDocumentEnd() { return " </body>\n</html>\n"; }

std::size_t NumberHocrPages(std::string& pages, std::size_t first) {
  // Image names carry ';' as %3B, so "; ppageno " only ever opens a page's number.
  constexpr std::string_view Mark = "; ppageno ";
  std::size_t count = 0;
  for (std::size_t at = pages.find(Mark); at != std::string::npos; at = pages.find(Mark, at)) {
    at += Mark.size();
    const std::size_t end = pages.find('"', at);
    const std::string number = std::to_string(first + count++);
    pages.replace(at, end - at, number);
    at += number.size();
  }
  return count;
}

void WriteHocrPage(OutputSink& sink, std::string_view file, int pageIndex, const PageReading& page, int subpage,
                   std::string_view note, std::size_t pageNumberInDocument) {
  const int pageNumber = pageIndex + 1;
  const std::string id = std::to_string(pageNumber) + (subpage > 0 ? "_" + std::to_string(subpage) : "");
  // Standard input has no name a tool could open: no image property.
  const std::string image = file == "-" ? "" : "image " + ImageName(file) + "; ";
  // ppageno stays last: NumberHocrPages rewrites it up to the quote.
  const std::string angle = page.TextAngle != 0.0 ? "; textangle " + Format("%.2f", page.TextAngle) : "";
  std::string out = "  <div class=\"ocr_page\" id=\"page_" + id + "\" title=\"" + image + "bbox 0 0 " +
                    std::to_string(page.Width) + " " + std::to_string(page.Height) + angle + "; ppageno " +
                    std::to_string(pageNumberInDocument) + "\">\n";
  // What was done to the page, for a reader of the file: a title property
  // of our own would make validators refuse the document.
  if (!note.empty()) out += "   <!-- prepared: " + CommentText(note) + " -->\n";
  const std::vector<ComponentReading>& parts = page.Components;
  int lineNumber = 0, wordNumber = 0, blockNumber = 0;
  // A read with blocks puts each block's lines in an ocr_carea holding one
  // ocr_par; the exact reading has none.
  std::string indent = "   ";
  const auto closeBlock = [&] {
    if (indent.size() == 3) return;
    out += "    </p>\n   </div>\n";
    indent = "   ";
  };
  for (std::size_t lineStart = 0; lineStart < parts.size();) {  // one line per turn
    std::size_t lineEnd = lineStart + 1;
    while (lineEnd < parts.size() && parts[lineEnd].Line == parts[lineStart].Line) ++lineEnd;
    const int block = parts[lineStart].Block;
    if (block >= 0 && (lineStart == 0 || parts[lineStart - 1].Block != block)) {
      closeBlock();
      std::size_t blockEnd = lineEnd;
      while (blockEnd < parts.size() && parts[blockEnd].Block == block) ++blockEnd;
      Box area = ToBox(parts[lineStart].Box);
      for (std::size_t i = lineStart; i < blockEnd; ++i) area = Union(area, ToBox(parts[i].Box));
      const std::string number = id + "_" + std::to_string(++blockNumber);
      out += "   <div class=\"ocr_carea\" id=\"block_" + number + "\" title=\"bbox " + BoxText(area) + "\">\n" +
             "    <p class=\"ocr_par\" id=\"par_" + number + "\" title=\"bbox " + BoxText(area) + "\">\n";
      indent = "     ";
    }
    Box bounds = ToBox(parts[lineStart].Box);
    for (std::size_t i = lineStart; i < lineEnd; ++i) bounds = Union(bounds, ToBox(parts[i].Box));
    const Baseline baseline = FitBaseline(parts, lineStart, lineEnd, bounds);
    out += indent + "<span class=\"ocr_line\" id=\"line_" + id + "_" + std::to_string(++lineNumber) + "\" title=\"bbox " +
           BoxText(bounds) + "; baseline " + Format("%.4f", baseline.Slope + 0.0) + " " +
           Format("%.1f", baseline.Offset + 0.0) + "\">";
    for (std::size_t wordStart = lineStart; wordStart < lineEnd;) {  // one word per turn
      std::size_t wordEnd = wordStart + 1;
      while (wordEnd < lineEnd && !parts[wordEnd].StartsWord) ++wordEnd;
      if (wordStart > lineStart) out += ' ';
      out += HocrWord(page, wordStart, wordEnd, id, ++wordNumber);
      wordStart = wordEnd;
    }
    out += "</span>\n";
    lineStart = lineEnd;
    sink << out;  // a line at a time: the page is never held whole
    out.clear();
  }
  closeBlock();
  sink << out << "  </div>\n";
}

std::string HocrPage(std::string_view file, int pageIndex, const PageReading& page, int subpage,
                     std::string_view note) {
  std::string text;
  {
    OutputSink sink(text);
    WriteHocrPage(sink, file, pageIndex, page, subpage, note, static_cast<std::size_t>(pageIndex));
  }
  return text;
}
