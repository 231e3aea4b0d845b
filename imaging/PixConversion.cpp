// Neither direction holds a whole page in the library's 32-bit colour
// beside the bitmap: colours go across a band of rows at a time.
#include "imaging/PixConversion.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <vector>

#include "core/Colour.h"

#include "imaging/PageBands.h"
#include "platform/Exception.h"

namespace {

// Width is multiplied in size_t because y times the words per line can pass the int range: 60000
// rows of 40000 words make 2400000000.
const l_uint32* LineOf(Pix* pix, int y) {
  return pixGetData(pix) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixGetWpl(pix));
}

// Takes ownership of a new image. A null from the library becomes an exception here, so callers
// use the handle without testing it.
PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

}  // namespace

void CopyBinaryToBitmap(Pix* binary, TBitmap& bitmap) {
  const int width = pixGetWidth(binary), height = pixGetHeight(binary);
  // The loop below writes ink pixels only; the white of all others has to come from this call.
  bitmap.SetSize(width, height, 0x00FFFFFFu);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = LineOf(binary, y);
    for (int x = 0; x < width; ++x) {
      if (GET_DATA_BIT(line, x)) bitmap.SetPixel(x, y, 0x00000000u);
    }
  }
}

namespace {

// row(y, colours) for every row of page, top first, in the bitmap's colours
// (0x00BBGGRR) with alpha laid over white.
template <class RowOfColours>
void ForEachColourRow(Pix* page, RowOfColours&& row) {
  const int width = pixGetWidth(page), height = pixGetHeight(page);
  // One buffer serves every row, so the pointer given to row holds that row's colours only until
  // the callback returns.
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(width));
  if (IsOpaqueColour(page)) {  // the colours as they are, without a copy
    for (int y = 0; y < height; ++y) {
      const l_uint32* line = LineOf(page, y);
      for (int x = 0; x < width; ++x) {
        const l_uint32 rgba = line[x];  // 0xRRGGBBAA
        // Red and blue change places and alpha is dropped: 0x11223344 becomes 0x00332211.
        colours[static_cast<std::size_t>(x)] = (rgba >> 8 & 0xffu) << 16 | (rgba >> 16 & 0xffu) << 8 | rgba >> 24;
      }
      row(y, colours.data());
    }
    return;
  }
  ForEachOpaqueBand(page, [&](Pix* band, int top) {
    // Grey and palette bands also come out as one word a pixel, so the loop below needs a single
    // layout.
    const PixHandle colour = Checked(pixConvertTo32(band));
    for (int r = 0; r < pixGetHeight(colour.get()); ++r) {
      const l_uint32* line = LineOf(colour.get(), r);
      for (int x = 0; x < width; ++x) {
        const l_uint32 rgba = line[x];  // 0xRRGGBBAA
        const std::uint32_t red = rgba >> 24, green = (rgba >> 16) & 0xffu, blue = (rgba >> 8) & 0xffu;
        colours[static_cast<std::size_t>(x)] = blue << 16 | green << 8 | red;
      }
      // r counts from the top of the band: row 3 of a band whose top is 128 is page row 131.
      row(top + r, colours.data());
    }
    return true;
  });
}

}  // namespace

void CopyColoursToBitmap(Pix* page, TBitmap& bitmap) {
  bitmap.SetSize(pixGetWidth(page), pixGetHeight(page), 0x00FFFFFFu);
  ForEachColourRow(page, [&](int y, const std::uint32_t* colours) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, colours[x]);
  });
}

PixHandle InkMaskOf(Pix* page) {
  // pixCreate returns cleared data, so the callback only has to set the bits that are ink.
  PixHandle mask = Checked(pixCreate(pixGetWidth(page), pixGetHeight(page), 1));
  ForEachColourRow(page, [&](int y, const std::uint32_t* colours) {
    l_uint32* line = pixGetData(mask.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixGetWpl(mask.get()));
    for (int x = 0; x < pixGetWidth(page); ++x) {
      if (!IsWhite(colours[x])) SET_DATA_BIT(line, x);
    }
  });
  return mask;
}

InkBits InkBitsOf(Pix* binary) {
  InkBits bits;
  bits.Width = pixGetWidth(binary);
  bits.Height = pixGetHeight(binary);
  // Rows are padded to whole 32-bit words, so step by this count and not by Width: a row 33 pixels
  // wide takes 2 words.
  bits.WordsPerRow = static_cast<std::size_t>(pixGetWpl(binary));
  bits.Words = pixGetData(binary);
  return bits;
}

PixHandle BitmapToColour(const TBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  PixHandle colour = Checked(pixCreate(width, height, 32));
  const int wordsPerLine = pixGetWpl(colour.get());
  for (int y = 0; y < height; ++y) {
    l_uint32* line = pixGetData(colour.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wordsPerLine);
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t bgr = row[x];  // 0x00BBGGRR
      // The reverse of the swap in ForEachColourRow: 0x00332211 becomes 0x11223300. The low byte
      // stays 0 and is not read as alpha, since pixCreate marks a 32-bit image as having three
      // samples.
      line[x] = (bgr & 0xffu) << 24 | ((bgr >> 8) & 0xffu) << 16 | ((bgr >> 16) & 0xffu) << 8;
    }
  }
  return colour;
}

PixHandle BitmapToGrey(const TBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  PixHandle grey = Checked(pixCreate(width, height, 8));
  const int greyWpl = pixGetWpl(grey.get());
  for (int top = 0; top < height; top += BandRows) {
    const int rows = std::min(BandRows, height - top);
    // Only this band is ever held at 32 bits; it is freed at the end of each pass, before the next
    // is made.
    const PixHandle band = Checked(pixCreate(width, rows, 32));
    for (int r = 0; r < rows; ++r) {
      l_uint32* line = pixGetData(band.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(pixGetWpl(band.get()));
      const std::uint32_t* row = bitmap.Row(top + r);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t bgr = row[x];  // 0x00BBGGRR
        line[x] = (bgr & 0xffu) << 24 | ((bgr >> 8) & 0xffu) << 16 | ((bgr >> 16) & 0xffu) << 8;
      }
    }
    const PixHandle levels = Checked(pixConvertTo8(band.get(), 0));
    for (int r = 0; r < rows; ++r) {
      // Whole words are copied, padding included. That fits because levels and grey have the same
      // width and depth, hence the same words per line: 5 pixels take 2 words in both.
      std::copy_n(LineOf(levels.get(), r), greyWpl,
                  pixGetData(grey.get()) + static_cast<std::size_t>(top + r) * static_cast<std::size_t>(greyWpl));
    }
  }
  return grey;
}
