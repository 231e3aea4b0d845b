#include "reader/RefinedJson.h"

#include <cmath>
#include <cstdio>

#include "core/Characters.h"
#include "reader/Json.h"
#include "reader/PageReport.h"

namespace {

std::string Box(const PageBox& box) {
  return "[" + std::to_string(box.MinX) + "," + std::to_string(box.MinY) + "," + std::to_string(box.MaxX) + "," +
         std::to_string(box.MaxY) + "]";
}

std::string Boxes(const std::vector<PageBox>& boxes) {
  std::string out = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) out += (i > 0 ? "," : "") + Box(boxes[i]);
  return out + "]";
}

std::string Number(double value, const char* format) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A word's glyphs [from, to) of a line; withMarks adds each glyph's box.
std::string Word(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to, bool rejects, bool withMarks) {
  PageBox box;
  std::string text;
  std::vector<PageBox> marks;
  for (std::size_t g = from; g < to; ++g) {
    box = Enclosing(box, glyphs[g].Box);
    text += GlyphText(glyphs[g], rejects);
    marks.push_back(glyphs[g].Box);
  }
  return "{\"box\":" + Box(box) + ",\"text\":" + JsonString(text) + (withMarks ? ",\"marks\":" + Boxes(marks) : "") + "}";
}

std::string Line(const TextLine& line, bool rejects, bool withMarks = false) {
  std::string out = "{\"box\":" + Box(line.Box) + ",\"words\":[";
  const std::vector<Glyph>& glyphs = line.Glyphs;
  for (std::size_t from = 0; from < glyphs.size();) {
    std::size_t to = from + 1;
    while (to < glyphs.size() && !glyphs[to].StartsWord) ++to;
    out += (from > 0 ? "," : "") + Word(glyphs, from, to, rejects, withMarks);
    from = to;
  }
  return out + "]}";
}

}  // namespace

std::string RefinedResultJson(std::string_view file, const RefinedPageRead& read, const PreparedPage& prepared,
                              bool oneLine, bool rejects) {
  const PageLayout& layout = read.Layout;
  std::string out = "{\"file\":" + JsonString(file);
  out += ",\"width\":" + std::to_string(read.Width) + ",\"height\":" + std::to_string(read.Height);
  out += ",\"components\":" + std::to_string(read.MarkCount);
  std::string boxes;
  std::string letters;
  std::string rejected;
  std::string characters;  // each mark's character and its class's kind
  std::size_t index = 0;
  for (std::size_t l = 0; l < layout.Lines.size(); ++l) {
    for (const Glyph& glyph : layout.Lines[l].Glyphs) {
      const bool shownRejected = GlyphCharacter(glyph, rejects) == RejectedCharacter;
      const std::string box = Box(glyph.Box);
      boxes += (boxes.empty() ? "" : ",") + box.substr(0, box.size() - 1) + "," + std::to_string(l) + "]";
      letters += (letters.empty() ? "[" : ",[") + Number(glyph.Score.Score, "%.9g") + "," +
                 Number(shownRejected ? 0.0 : glyph.Score.Confidence, "%.2f") + "]";
      if (shownRejected) rejected += (rejected.empty() ? "" : ",") + std::to_string(index);
      const std::string_view kind = shownRejected ? std::string_view("none") : CharacterKindName(Characters[glyph.Score.Class].Kind);
      characters += (characters.empty() ? "[" : ",[") + JsonString(GlyphText(glyph, rejects)) + ",\"" + std::string(kind) + "\"]";
      ++index;
    }
  }
  out += ",\"boxes\":[" + boxes + "]";
  out += PageReportJson(prepared);
  out += ",\"reading\":\"refined\",\"letters\":[" + letters + "],\"rejected\":[" + rejected + "]";
  out += ",\"characters\":[" + characters + "]";
  out += ",\"orientation\":" + std::to_string(layout.Orientation) + ",\"skew\":" + Number(layout.SkewDegrees, "%.2f");
  out += ",\"blocks\":[";
  for (std::size_t b = 0; b < layout.Blocks.size(); ++b) {
    const TextBlock& block = layout.Blocks[b];
    out += (b > 0 ? ",{\"box\":" : "{\"box\":") + Box(block.Box) + ",\"lines\":[";
    for (std::size_t l = block.FirstLine; l < block.FirstLine + block.LineCount; ++l) {
      out += (l > block.FirstLine ? "," : "") + Line(layout.Lines[l], rejects, true);
    }
    out += "]}";
  }
  out += "],\"lines\":[";
  for (std::size_t l = 0; l < layout.Lines.size(); ++l) out += (l > 0 ? "," : "") + Line(layout.Lines[l], rejects);
  out += "],\"rules\":[";
  for (std::size_t i = 0; i < layout.Rules.size(); ++i) {
    out += (i > 0 ? ",{\"box\":" : "{\"box\":") + Box(layout.Rules[i].Box) + ",\"kind\":\"" +
           (layout.Rules[i].Grid ? "grid" : layout.Rules[i].Box.Width() >= layout.Rules[i].Box.Height() ? "horizontal" : "vertical") + "\"}";
  }
  out += "],\"inverted\":" + Boxes(layout.Inverted);
  out += ",\"cuts\":[";
  for (std::size_t i = 0; i < layout.Cuts.size(); ++i) {
    out += (i > 0 ? ",{\"mark\":" : "{\"mark\":") + Box(layout.Cuts[i].Whole) + ",\"parts\":" + Boxes(layout.Cuts[i].Parts) + "}";
  }
  out += "],\"joins\":[";
  for (std::size_t i = 0; i < layout.Joins.size(); ++i) {
    out += (i > 0 ? ",{\"marks\":" : "{\"marks\":") + Boxes(layout.Joins[i].Marks) + ",\"joined\":" + Box(layout.Joins[i].Joined) + "}";
  }
  out += "],\"specks\":" + Boxes(layout.Specks);
  out += ",\"text\":" + JsonString(LayoutText(layout, oneLine, rejects)) + "}";
  return out;
}
