// Loading one page into WorkImage: a BMP file, or standard input for "-".
#pragma once

#include <string>

// StdinName: the file name that stands for standard input.
inline constexpr const char* StdinName = "-";

// LoadPage(file)
// Loads file into Workspace.WorkImage, or standard input when file is "-"
// (read to its end, but never more bytes than the decoder could use, the
// same cap as for a file). Then the window's size rule: a page over
// MaxImageSide in either direction is refused with TextImageTooLarge.
// Errors are the loader's: "Cannot open file <file>", "Stream read error",
// "Bitmap image is not valid".
void LoadPage(const std::string& file);
