// One whole read of the default reading from raw file bytes, as zerdali-read
// gives it: the format told by content, each page decoded, prepared with
// the default options, labelled into marks, laid out into lines and words
// by the page stage with every mark it wonders about scored by the model,
// then written as text, JSON and hOCR. Shared by the libFuzzer target
// default_read_fuzzer and the replay of its seeds in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imaging/PageLoad.h"
#include "reader/Hocr.h"
#include "reader/PageReport.h"
#include "reader/RefinedJson.h"
#include "reading/ReadPage.h"
#include "reading/ReaderMessages.h"
#include "reading/RefinedPageRead.h"
#include "recognition/refined/LetterModel.h"

// Pages of a multi-page file read at most; a fuzzed TIFF may claim many.
inline constexpr int MostDefaultFuzzedPages = 4;

struct DefaultPageOutcome {
  std::string Error;  // the reader's message for a page that failed, else ""
  std::string Text;   // what the reader prints for the page
  std::string Json;
  std::string Hocr;
};

namespace default_read_rules {

// Text for a terminal: no control byte but the line break.
inline bool PrintableText(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7F) return false;
  }
  return true;
}

// One JSON value: strings closed, brackets and braces nested and closed,
// no control byte inside a string.
inline bool BalancedJson(const std::string& json) {
  std::string open;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') open += c;
    else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
      open.pop_back();
    }
  }
  return !inString && open.empty() && !json.empty() && json.front() == '{';
}

// One ocr_page element whose divisions and spans all close.
inline bool ClosedHocrPage(const std::string& hocr) {
  const auto count = [&hocr](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = hocr.find(what); at != std::string::npos; at = hocr.find(what, at + 1)) ++n;
    return n;
  };
  return hocr.rfind("  <div class=\"ocr_page\"", 0) == 0 && count("<div") == count("</div>") &&
         count("<span") == count("</span>");
}

inline bool WithinPage(const PageBox& box, int width, int height) {
  return 0 <= box.MinX && box.MinX <= box.MaxX && box.MaxX < width && 0 <= box.MinY && box.MinY <= box.MaxY &&
         box.MaxY < height;
}

}  // namespace default_read_rules

// ReadBytesTheDefaultWay(data, size, model)
// Per page, the outcome. Any outcome but a crash or a sanitizer report is
// correct, provided the read keeps its promises: every letter's box inside
// the page in the file's pixels, a confidence within 0..100, a text without
// control bytes, one balanced JSON object, an hOCR page that opens and
// closes; a broken promise aborts.
inline std::vector<DefaultPageOutcome> ReadBytesTheDefaultWay(const std::uint8_t* data, std::size_t size,
                                                              const LetterModel& model) {
  using namespace default_read_rules;
  std::vector<DefaultPageOutcome> outcomes;
  PageRequest request;  // as the reader reads without --annotate
  request.Model = &model;
  std::vector<std::uint8_t> bytes(data, data + size);
  int pages = 0;
  std::unique_ptr<PageFile> file;
  try {
    file = std::make_unique<PageFile>(std::move(bytes));
    pages = file->PageCount(MostDefaultFuzzedPages);
  } catch (const std::exception& error) {
    outcomes.push_back({ReaderMessage(error.what()), "", "", ""});
    return outcomes;
  }
  for (int page = 0; page < pages && page < MostDefaultFuzzedPages; ++page) {
    DefaultPageOutcome outcome;
    try {
      const PageRead read = ReadPage(*file, page, request);
      const RefinedPageRead& original = read.Layout;
      outcome.Text = LayoutText(original.Layout, false, true);
      outcome.Json = RefinedResultJson("fuzzed", original, read.Prepared, false);
      outcome.Hocr = HocrPage("fuzzed", 0, RefinedPageReading(original), 0, PageReportText(read.Prepared));
      for (const TextLine& line : original.Layout.Lines) {
        for (const Glyph& glyph : line.Glyphs) {
          if (!WithinPage(glyph.Box, original.Width, original.Height)) std::abort();
          if (!(glyph.Score.Confidence >= 0 && glyph.Score.Confidence <= 100)) std::abort();
        }
      }
    } catch (const std::exception& error) {
      outcomes.push_back({ReaderMessage(error.what()), "", "", ""});
      continue;
    }
    if (!PrintableText(outcome.Text) || !BalancedJson(outcome.Json)) std::abort();
    if (!ClosedHocrPage(outcome.Hocr)) std::abort();
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}
