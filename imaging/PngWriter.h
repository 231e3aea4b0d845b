// EncodePng: pictures the reader writes (--annotate) as PNG through libpng,
// a palette where the picture has at most 256 colours (an annotated page
// has a handful), 8-bit RGB otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// EncodePng(width, height, pixels)
// A whole PNG file in memory. pixels is row-major, top row first, each
// 0x00BBGGRR (the decoder's layout; the top byte is dropped). width and
// height >= 1 and pixels.size() == width * height, else
// std::invalid_argument; std::runtime_error when libpng fails (out of
// memory).
// Example: EncodePng(1, 1, {0x00FFFFFF}) is a 1 x 1 white palette PNG.
std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels);
