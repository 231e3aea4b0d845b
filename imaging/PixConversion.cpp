#include "imaging/PixConversion.h"

#include <leptonica/allheaders.h>

#include "platform/Exception.h"

namespace {

const l_uint32* LineOf(Pix* pix, int y) {
  return pixGetData(pix) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixGetWpl(pix));
}

}  // namespace

void CopyBinaryToBitmap(Pix* binary, TBitmap& bitmap) {
  const int width = pixGetWidth(binary), height = pixGetHeight(binary);
  bitmap.SetSize(width, height, 0x00FFFFFFu);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = LineOf(binary, y);
    for (int x = 0; x < width; ++x) {
      if (GET_DATA_BIT(line, x)) bitmap.SetPixel(x, y, 0x00000000u);
    }
  }
}

void CopyColoursToBitmap(Pix* page, TBitmap& bitmap) {
  PixHandle colour(pixConvertTo32(page));
  if (!colour) throw Exception("out of memory");
  const int width = pixGetWidth(colour.get()), height = pixGetHeight(colour.get());
  bitmap.SetSize(width, height, 0x00FFFFFFu);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = LineOf(colour.get(), y);
    for (int x = 0; x < width; ++x) {
      const l_uint32 rgba = line[x];  // 0xRRGGBBAA
      const std::uint32_t red = rgba >> 24, green = (rgba >> 16) & 0xffu, blue = (rgba >> 8) & 0xffu;
      bitmap.SetPixel(x, y, blue << 16 | green << 8 | red);
    }
  }
}

PixHandle BitmapToPix(const TBitmap& bitmap) {
  PixHandle pix(pixCreate(bitmap.Width(), bitmap.Height(), 32));
  if (!pix) throw Exception("out of memory");
  for (int y = 0; y < bitmap.Height(); ++y) {
    l_uint32* line = pixGetData(pix.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixGetWpl(pix.get()));
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint32_t bgr = row[x];  // 0x00BBGGRR
      line[x] = (bgr & 0xffu) << 24 | ((bgr >> 8) & 0xffu) << 16 | ((bgr >> 16) & 0xffu) << 8;
    }
  }
  return pix;
}
