// TSV written by hand: fixed columns, and the only outside text (the page's
// name) made safe for a tab-separated line.
#include "reader/Tsv.h"

#include <algorithm>
#include <cstdio>

#include "reader/Utf8.h"

namespace {

struct Box {
  int MinX, MinY, MaxX, MaxY;  // inclusive
};

Box ToBox(const ComponentBox& box) { return {box.MinX, box.MinY, box.MaxX, box.MaxY}; }

Box Union(const Box& a, const Box& b) {
  return {std::min(a.MinX, b.MinX), std::min(a.MinY, b.MinY), std::max(a.MaxX, b.MaxX), std::max(a.MaxY, b.MaxY)};
}

// A field of text: tabs and line ends would split the row, and the table is UTF-8.
std::string Field(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {  // each turn consumes at least one byte
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte < 0x20 || byte == 0x7F ? 0 : Utf8SequenceLength(text, at);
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

struct Place {
  std::size_t Page, Block, Paragraph, Line, Word;
};

std::string Row(int level, const Place& at, const Box& box, const std::string& conf, const std::string& text) {
  const auto n = [](auto value) { return std::to_string(value) + "\t"; };
  return n(level) + n(at.Page) + n(at.Block) + n(at.Paragraph) + n(at.Line) + n(at.Word) + n(box.MinX) +
         n(box.MinY) + n(box.MaxX - box.MinX + 1) + n(box.MaxY - box.MinY + 1) + conf + "\t" + text + "\n";
}

std::string Confidence(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string TsvHeader() { return "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n"; }

std::string TsvPage(std::string_view file, std::size_t pageNumber, const PageReading& page) {
  const std::vector<ComponentReading>& parts = page.Components;
  std::string out = Row(1, {pageNumber, 0, 0, 0, 0}, {0, 0, page.Width - 1, page.Height - 1}, "-1", Field(file));
  std::size_t blockNumber = 0;
  for (std::size_t blockStart = 0; blockStart < parts.size();) {  // one block per turn
    // A block is a run of lines of one block index; the exact reading's page is one block.
    std::size_t blockEnd = blockStart + 1;
    while (blockEnd < parts.size() && parts[blockEnd].Block == parts[blockStart].Block) ++blockEnd;
    Box all = ToBox(parts[blockStart].Box);
    for (std::size_t i = blockStart; i < blockEnd; ++i) all = Union(all, ToBox(parts[i].Box));
    ++blockNumber;
    // The page stage's blocks are paragraphs too: one paragraph a block.
    out += Row(2, {pageNumber, blockNumber, 0, 0, 0}, all, "-1", "");
    out += Row(3, {pageNumber, blockNumber, 1, 0, 0}, all, "-1", "");
    std::size_t lineNumber = 0;
    for (std::size_t lineStart = blockStart; lineStart < blockEnd;) {  // one line per turn
      std::size_t lineEnd = lineStart + 1;
      while (lineEnd < blockEnd && parts[lineEnd].Line == parts[lineStart].Line) ++lineEnd;
      Box line = ToBox(parts[lineStart].Box);
      for (std::size_t i = lineStart; i < lineEnd; ++i) line = Union(line, ToBox(parts[i].Box));
      ++lineNumber;
      out += Row(4, {pageNumber, blockNumber, 1, lineNumber, 0}, line, "-1", "");
      std::size_t wordNumber = 0;
      for (std::size_t wordStart = lineStart; wordStart < lineEnd;) {  // one word per turn
        std::size_t wordEnd = wordStart + 1;
        while (wordEnd < lineEnd && !parts[wordEnd].StartsWord) ++wordEnd;
        Box word = ToBox(parts[wordStart].Box);
        double weakest = 100.0;
        std::string text;
        for (std::size_t i = wordStart; i < wordEnd; ++i) {
          word = Union(word, ToBox(parts[i].Box));
          weakest = std::min(weakest, parts[i].Confidence);
          text += parts[i].Letter;
        }
        out += Row(5, {pageNumber, blockNumber, 1, lineNumber, ++wordNumber}, word, Confidence(weakest), Field(text));
        wordStart = wordEnd;
      }
      lineStart = lineEnd;
    }
    blockStart = blockEnd;
  }
  return out;
}

std::size_t NumberTsvPages(std::string& rows, std::size_t first) {
  std::size_t page = first - 1;
  std::size_t count = 0;
  std::string renumbered;
  renumbered.reserve(rows.size() + 16);
  for (std::size_t at = 0; at < rows.size();) {  // one row per turn
    std::size_t end = rows.find('\n', at);
    end = end == std::string::npos ? rows.size() : end + 1;
    const std::size_t level = rows.find('\t', at);
    const std::size_t number = level == std::string::npos ? end : rows.find('\t', level + 1);
    if (number == std::string::npos || number >= end) {  // no page column: left as it is
      renumbered.append(rows, at, end - at);
      at = end;
      continue;
    }
    if (rows.compare(at, level - at, "1") == 0) ++page, ++count;
    renumbered.append(rows, at, level + 1 - at);
    renumbered += std::to_string(page);
    renumbered.append(rows, number, end - number);
    at = end;
  }
  rows = std::move(renumbered);
  return count;
}
