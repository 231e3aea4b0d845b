// The names behind --files-from: a list of files to read, one a line or
// NUL-separated, from a file or standard input, so a batch of any size
// needs no split into several runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// MaxFileListBytes: the longest list accepted; a list that runs on (a
// device, say) is refused rather than filling memory.
inline constexpr std::size_t MaxFileListBytes = std::size_t{64} << 20;

// SplitFileList(text, nulSeparated)
// The names in text, each ended by '\n' (or '\0' when nulSeparated) or by
// the end of text; empty names are skipped.
// Example: SplitFileList("a.bmp\n\nb.bmp", false) is {"a.bmp", "b.bmp"}.
std::vector<std::string> SplitFileList(const std::string& text, bool nulSeparated);

// ReadFileList(source, nulSeparated, names, error)
// Appends the names listed in source ("-": standard input) to names. False
// with the reason in error when source cannot be read or is longer than
// MaxFileListBytes; names is then unchanged.
bool ReadFileList(const std::string& source, bool nulSeparated, std::vector<std::string>& names, std::string& error);
