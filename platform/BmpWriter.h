// EncodeBmp24 / WriteBmp24: the smallest honest BMP writer, for the template
// renderer and for tests that need files on disk. 24-bit, bottom-up rows,
// BITMAPINFOHEADER, rows padded to four bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// EncodeBmp24(width, height, pixels)
// A whole BMP file in memory. pixels is row-major, top row first, each
// 0x00BBGGRR (the decoder's layout); the top byte is dropped. width and
// height >= 1 and pixels.size() == width * height, else std::invalid_argument.
std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

// WriteBmp24(path, width, height, pixels)
// EncodeBmp24 written to path; std::runtime_error naming the path when the
// file cannot be written.
void WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

// EncodeBmp1(width, height, pixels)
// The same image as a 1-bit BMP with a two-colour palette (black, white):
// an eighth of the bytes for pages that hold only black and white.
// std::invalid_argument for any pixel other than 0 or 0x00FFFFFF.
std::vector<std::uint8_t> EncodeBmp1(int width, int height, const std::vector<std::uint32_t>& pixels);
