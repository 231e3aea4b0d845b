/*
 * Streams one refined page reading as a single JSON object into an OutputSink. The per-letter
 * arrays come from repeated walks over the same lines and glyphs, so one index names the same
 * letter in each of them. The layout's blocks, lines and other marks follow, with small helpers
 * nesting boxes in words and words in lines. The string form runs the same writer over a sink on a
 * string.
 */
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

void Boxes(OutputSink& out, const std::vector<PageBox>& boxes) {
  out << "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) out << (i > 0 ? "," : "") << Box(boxes[i]);
  out << "]";
}

std::string Number(double value, const char* format) {
  // JSON has no literal for infinity or NaN, so such values are written as null.
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A word's glyphs [from, to) of a line; withMarks adds each glyph's box.
void Word(OutputSink& out, const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to, bool rejects,
          bool withMarks) {
  PageBox box;
  std::string text;
  for (std::size_t g = from; g < to; ++g) {
    box = Enclosing(box, glyphs[g].Box);
    text += GlyphText(glyphs[g], rejects);
  }
  out << "{\"box\":" << Box(box) << ",\"text\":" << JsonString(text);
  if (withMarks) {
    out << ",\"marks\":[";
    for (std::size_t g = from; g < to; ++g) out << (g > from ? "," : "") << Box(glyphs[g].Box);
    out << "]";
  }
  out << "}";
}

// Only the blocks ask for withMarks; the flat lines array leaves the glyph boxes out.
void Line(OutputSink& out, const TextLine& line, bool rejects, bool withMarks = false) {
  out << "{\"box\":" << Box(line.Box) << ",\"words\":[";
  const std::vector<Glyph>& glyphs = line.Glyphs;
  for (std::size_t from = 0; from < glyphs.size();) {
    // The first glyph is taken whatever its StartsWord says, so every word has at least one glyph
    // and the loop moves on. With the flag on glyphs 0 and 3 of five, the words are [0,3) and
    // [3,5).
    std::size_t to = from + 1;
    while (to < glyphs.size() && !glyphs[to].StartsWord) ++to;
    out << (from > 0 ? "," : "");
    Word(out, glyphs, from, to, rejects, withMarks);
    from = to;
  }
  out << "]}";
}

}  // namespace

void WriteRefinedResultJson(OutputSink& out, std::string_view file, const RefinedPageRead& read,
                            const PreparedPage& prepared, bool oneLine, bool rejects) {
  const PageLayout& layout = read.Layout;
  out << "{\"file\":" << JsonString(file);
  out << ",\"width\":" << std::to_string(read.Width) << ",\"height\":" << std::to_string(read.Height);
  out << ",\"components\":" << std::to_string(read.MarkCount);
  // Each array is its own pass over the letters, so none is held whole.
  const auto eachGlyph = [&](const auto& write) {
    // Runs on across lines, so the numbers in rejected point into boxes, letters and characters
    // alike: after a first line of three glyphs, the next line starts at index 3.
    std::size_t index = 0;
    for (std::size_t l = 0; l < layout.Lines.size(); ++l) {
      for (const Glyph& glyph : layout.Lines[l].Glyphs) {
        write(glyph, l, index, GlyphCharacter(glyph, rejects) == RejectedCharacter);
        ++index;
      }
    }
  };
  out << ",\"boxes\":[";
  eachGlyph([&](const Glyph& glyph, std::size_t l, std::size_t index, bool) {
    const std::string box = Box(glyph.Box);
    out << (index > 0 ? "," : "") << std::string_view(box).substr(0, box.size() - 1) << "," << std::to_string(l) << "]";
  });
  // No comma is written here, so PageReportJson's text has to bring its leading one.
  out << "]" << PageReportJson(prepared);
  out << ",\"reading\":\"refined\",\"letters\":[";
  eachGlyph([&](const Glyph& glyph, std::size_t, std::size_t index, bool shownRejected) {
    // A rejected letter keeps its score; only its confidence is shown as 0.00.
    out << (index > 0 ? ",[" : "[") << Number(glyph.Score.Score, "%.9g") << ","
        << Number(shownRejected ? 0.0 : glyph.Score.Confidence, "%.2f") << "]";
  });
  out << "],\"rejected\":[";
  // The index can't tell the first entry here, since the first rejected letter may come anywhere.
  bool firstRejected = true;
  eachGlyph([&](const Glyph&, std::size_t, std::size_t index, bool shownRejected) {
    if (!shownRejected) return;
    out << (firstRejected ? "" : ",") << std::to_string(index);
    firstRejected = false;
  });
  out << "],\"characters\":[";  // each mark's character and its class's kind
  eachGlyph([&](const Glyph& glyph, std::size_t, std::size_t index, bool shownRejected) {
    // The class indexes Characters only for a letter that is shown; a rejected one gets none
    // without the look-up.
    const std::string_view kind = shownRejected ? std::string_view("none") : CharacterKindName(Characters[glyph.Score.Class].Kind);
    out << (index > 0 ? ",[" : "[") << JsonString(GlyphText(glyph, rejects)) << ",\"" << kind << "\"]";
  });
  out << "]";
  out << ",\"orientation\":" << std::to_string(layout.Orientation) << ",\"skew\":" << Number(layout.SkewDegrees, "%.2f");
  out << ",\"blocks\":[";
  for (std::size_t b = 0; b < layout.Blocks.size(); ++b) {
    const TextBlock& block = layout.Blocks[b];
    out << (b > 0 ? ",{\"box\":" : "{\"box\":") << Box(block.Box) << ",\"lines\":[";
    for (std::size_t l = block.FirstLine; l < block.FirstLine + block.LineCount; ++l) {
      out << (l > block.FirstLine ? "," : "");
      Line(out, layout.Lines[l], rejects, true);
    }
    out << "]}";
  }
  out << "],\"lines\":[";
  for (std::size_t l = 0; l < layout.Lines.size(); ++l) {
    out << (l > 0 ? "," : "");
    Line(out, layout.Lines[l], rejects);
  }
  out << "],\"rules\":[";
  for (std::size_t i = 0; i < layout.Rules.size(); ++i) {
    // Grid wins over shape; otherwise the longer side decides, and equal sides count as
    // horizontal.
    out << (i > 0 ? ",{\"box\":" : "{\"box\":") << Box(layout.Rules[i].Box) << ",\"kind\":\""
        << (layout.Rules[i].Grid ? "grid" : layout.Rules[i].Box.Width() >= layout.Rules[i].Box.Height() ? "horizontal" : "vertical")
        << "\"}";
  }
  out << "],\"inverted\":";
  Boxes(out, layout.Inverted);
  out << ",\"cuts\":[";
  for (std::size_t i = 0; i < layout.Cuts.size(); ++i) {
    out << (i > 0 ? ",{\"mark\":" : "{\"mark\":") << Box(layout.Cuts[i].Whole) << ",\"parts\":";
    Boxes(out, layout.Cuts[i].Parts);
    out << "}";
  }
  out << "],\"joins\":[";
  for (std::size_t i = 0; i < layout.Joins.size(); ++i) {
    out << (i > 0 ? ",{\"marks\":" : "{\"marks\":");
    Boxes(out, layout.Joins[i].Marks);
    out << ",\"joined\":" << Box(layout.Joins[i].Joined) << "}";
  }
  out << "],\"specks\":";
  Boxes(out, layout.Specks);
  out << ",\"text\":" << JsonString(LayoutText(layout, oneLine, rejects)) << "}";
}

std::string RefinedResultJson(std::string_view file, const RefinedPageRead& read, const PreparedPage& prepared,
                              bool oneLine, bool rejects) {
  std::string text;
  {
    // The inner scope ends the sink before the return, so whatever its destructor still does to
    // text is done by then.
    OutputSink out(text);
    WriteRefinedResultJson(out, file, read, prepared, oneLine, rejects);
  }
  return text;
}
