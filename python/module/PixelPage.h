// A page handed over as pixels (a numpy array) rather than as an image file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How the bytes of a pixel array are read.
enum class PixelKind {
  Rgb,    // three bytes R, G, B per pixel
  Grey,   // one byte per pixel: 0 black, 255 white, others grey
  Black,  // one byte per pixel (numpy bool): non-zero black, zero white
};

// Rows top to bottom, each Width pixels, contiguous.
struct PixelPage {
  const std::uint8_t* Data;
  std::size_t Height;
  std::size_t Width;
  PixelKind Kind;
};

// LoadPixelPage(page)
// Puts page into WorkImage as the colours a BMP of the same pixels would
// give (0x00BBGGRR; grey g as 0x00gggggg), for PrepareBmpPage to take on
// from there. A side over MaxPageSide is refused as the reader refuses
// such a page, before anything is allocated.
void LoadPixelPage(const PixelPage& page);

// PixelPageAsPbm(page): a Black page as the bytes of a raw PBM of the same
// pixels (an eighth of a byte a pixel), for the default reading to take as
// it takes a PBM file, without a page of four bytes a pixel. A side over
// MaxPageSide is refused as LoadPixelPage refuses it.
std::vector<std::uint8_t> PixelPageAsPbm(const PixelPage& page);
