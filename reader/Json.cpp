// JSON text for the batch reader: escaping, exact floats, and the three
// object shapes it prints (a read, a failed read, the template set).
#include "reader/Json.h"

#include <cmath>
#include <cstdio>

#include "reader/PageReport.h"
#include "reader/Utf8.h"

// Copies a well-formed sequence whole and replaces a bad byte alone, then goes on at the next
// byte: "a", 0xFF, "b" keeps both letters around one U+FFFD.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {  // each turn consumes at least one byte
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      // Control bytes must be caught before the last branch, since they are well-formed UTF-8 and
      // would be copied raw, which JSON forbids inside a string.
      ++at;
    } else if (byte < 0x20) {
      // Six characters and the terminator take seven of the eight bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
      ++at;
    } else if (const std::size_t length = Utf8SequenceLength(text, at); length == 0) {
      out += Utf8Replacement;  // JSON text is UTF-8: a stray byte cannot pass
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  out += '"';
  return out;
}

std::string JsonFloat(float value) {
  if (!std::isfinite(value)) return "null";  // JSON has no NaN or infinity
  char text[32];
  // Nine significant digits tell any two floats apart. 16777216 prints without a point and gets
  // ".0" below; 1e10 prints as 1e+10 and is left alone.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::string out = text;
  // "%g" drops the point of a whole number; a strict reader would take 1 for an integer.
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

namespace {

// The invariants sit in slots 1 to 7; slot 0 is not printed.
std::string InvariantsArray(const HuFeatures& features) {
  std::string out = "[";
  for (int slot = 1; slot <= 7; ++slot) {
    if (slot > 1) out += ',';
    out += JsonFloat(features[static_cast<std::size_t>(slot)]);
  }
  return out + "]";
}

std::string BoxArray(const ComponentBox& box) {
  return "[" + std::to_string(box.MinX) + "," + std::to_string(box.MinY) + "," + std::to_string(box.MaxX) +
         "," + std::to_string(box.MaxY) + "," + std::to_string(box.OrderKey) + "]";
}

}  // namespace

// Apart from features and prepared, everything comes from the global Workspace, so call this
// before another page is loaded into it. Without a mapping WorkImage must exist.
void WriteReadResultJson(OutputSink& out, std::string_view file, const std::vector<HuFeatures>& features,
                         const PreparedPage* prepared) {
  // With an identity geometry the workspace's size and boxes already are the file page's. Size and
  // boxes must switch together, or the boxes would not fit the stated width and height.
  const bool mapped = prepared && !prepared->Geometry.Identity();
  out << "{\"file\":" << JsonString(file);
  out << ",\"width\":" << std::to_string(mapped ? prepared->Geometry.OriginalWidth : Workspace.WorkImage->Width());
  out << ",\"height\":" << std::to_string(mapped ? prepared->Geometry.OriginalHeight : Workspace.WorkImage->Height());
  out << ",\"components\":" << std::to_string(Workspace.LabelCount - 1);
  out << ",\"label_count\":" << std::to_string(Workspace.LabelCount);
  out << ",\"average_width\":" << std::to_string(Workspace.AverageWidth);
  out << ",\"boxes\":[";
  // Starts past the background: a LabelCount of 4 prints boxes 1, 2 and 3, and a LabelCount of 1
  // leaves the array empty.
  for (std::int32_t k = 1; k < Workspace.LabelCount; ++k) {
    if (k > 1) out << ",";
    const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
    out << BoxArray(mapped ? ToOriginalBox(prepared->Geometry, box) : box);
  }
  out << "],\"features\":[";
  for (std::size_t i = 0; i < features.size(); ++i) {
    if (i > 0) out << ",";
    out << InvariantsArray(features[i]);
  }
  out << "]";
  // No comma is written here, so the report's members must bring their own leading comma and end
  // without one.
  if (prepared) out << PageReportJson(*prepared);
  out << ",\"text\":" << JsonString(Workspace.ResultText) << "}";
}

std::string ReadResultJson(std::string_view file, const std::vector<HuFeatures>& features,
                           const PreparedPage* prepared) {
  std::string text;
  {
    // This sink appends straight to text; the block ends its life before text is returned.
    OutputSink out(text);
    WriteReadResultJson(out, file, features, prepared);
  }
  return text;
}

std::string ReadErrorJson(std::string_view file, std::string_view message) {
  return "{\"file\":" + JsonString(file) + ",\"error\":" + JsonString(message) + "}";
}

// Rows carry no letter, so a consumer knows a template by its place in the table; an empty table
// gives an empty array.
std::string TemplatesJson() {
  std::string out = "{\"template_width\":" + std::to_string(Workspace.TemplateWidth);
  out += ",\"template_height\":" + std::to_string(Workspace.TemplateHeight);
  out += ",\"templates\":[";
  for (std::size_t i = 0; i < Workspace.TemplateTable.size(); ++i) {
    if (i > 0) out += ',';
    out += InvariantsArray(Workspace.TemplateTable[i].Features);
  }
  return out + "]}";
}

std::string TemplatesErrorJson(std::string_view message) { return "{\"error\":" + JsonString(message) + "}"; }
