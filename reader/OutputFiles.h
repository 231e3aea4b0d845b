// Files the reader writes per page (--annotate, --output-dir): their names
// and a write that reports every failure with the system's reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// PageFileName(directory, file, suffix)
// directory/<file's name without folder and extension><suffix>; "stdin"
// stands for "-", and page N of a multi-page file ("scan.tif[N]") is
// "scan-N".
// Example: ("out", "scans/p1.bmp", ".hocr") gives "out/p1.hocr".
std::string PageFileName(const std::string& directory, const std::string& file, const std::string& suffix);

// EarlierSameName(files)
// For each file, the index of an earlier file whose page files would have
// the same name (same name without folder and extension), or -1; such a
// file would overwrite the earlier one's outputs. The same name given
// twice is no clash: it writes the same bytes.
// Example: {"a/p.bmp", "b/p.bmp", "q.bmp"} gives {-1, 0, -1}.
std::vector<long> EarlierSameName(const std::vector<std::string>& files);

// WriteWholeFile(path, bytes)
// Creates or replaces path with bytes. Throws std::runtime_error
// "cannot write <path>: <reason>" when opening, writing or closing fails.
void WriteWholeFile(const std::string& path, std::string_view bytes);
