/*
 * Rewrites one marked part of a shared text file by reading it whole, exchanging the marked part
 * in memory and writing everything back.
 */
#include "tools/templates/ReportSection.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReplaceSection(const std::string& text, const std::string& start, const std::string& end,
                           const std::string& section) {
  const std::string marked = start + "\n\n" + section + (section.empty() || section.back() == '\n' ? "" : "\n") +
                             "\n" + end;
  const std::size_t from = text.find(start);
  // Looked for only from start onwards, so an end marker standing earlier in the text is not taken
  // for the pair's.
  const std::size_t to = from == std::string::npos ? from : text.find(end, from);
  if (from == std::string::npos || to == std::string::npos) return marked + (text.empty() ? "\n" : "\n\n" + text);
  return text.substr(0, from) + marked + text.substr(to + end.size());
}

void WriteSection(const std::string& path, const std::string& start, const std::string& end,
                  const std::string& section) {
  std::string text;
  {
    // This stream must be closed before the same path is opened with trunc, which empties the
    // file.
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ReplaceSection(text, start, end, section);
  if (!out) throw std::runtime_error("cannot write " + path);
}
