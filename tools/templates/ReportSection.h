// One builder's own section of a shared report file: docs/accuracy.md holds
// the template figures and the refined reading's figures, each written by
// its own builder, neither allowed to drop the other's.
#pragma once

#include <string>

// ReplaceSection(text, start, end, section): text with everything from the
// line start to the line end (both kept) replaced by section; when text has
// no such pair, the marked section first and text after it, unchanged.
std::string ReplaceSection(const std::string& text, const std::string& start, const std::string& end,
                           const std::string& section);

// WriteSection(path, start, end, section): ReplaceSection on the file at
// path (empty when it does not exist), written back; std::runtime_error
// when it cannot be written.
void WriteSection(const std::string& path, const std::string& start, const std::string& end,
                  const std::string& section);
