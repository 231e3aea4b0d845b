// Each decoded row of colour goes through a one-row colour band and the
// library's conversion to grey, the same per-pixel luminance BitmapToGrey
// gives a band of the bitmap; a black-and-white row is written as it is.
#include "imaging/BmpPage.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdint>

#include "core/Colour.h"
#include "platform/Exception.h"

namespace {

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

}  // namespace

BmpGreyPage ReadBmpGreyPage(int descriptor, const BmpLimits& limits, BmpStreamStart start) {
  BmpGreyPage page;
  page.Pure = true;
  PixHandle band;
  int width = 0;
  const auto begin = [&](int w, int h) {
    width = w;
    page.Grey = Checked(pixCreate(w, h, 8));
    band = Checked(pixCreate(w, 1, 32));
  };
  const auto row = [&](int y, const std::uint32_t* pixels) {
    const bool pureRow = std::all_of(pixels, pixels + width, [](std::uint32_t bgr) { return IsWhite(bgr) || IsBlack(bgr); });
    page.Pure = page.Pure && pureRow;
    if (pureRow) {
      // The luminance of pure black is 0 and of pure white 255 whatever the
      // weights, so a black-and-white row needs no conversion.
      l_uint32* grey = pixGetData(page.Grey.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixGetWpl(page.Grey.get()));
      for (int x = 0; x < width; ++x) SET_DATA_BYTE(grey, x, IsWhite(pixels[x]) ? 255 : 0);
      return;
    }
    l_uint32* line = pixGetData(band.get());
    for (int x = 0; x < width; ++x) {
      const std::uint32_t bgr = pixels[x];  // 0x00BBGGRR
      line[x] = (bgr & 0xffu) << 24 | ((bgr >> 8) & 0xffu) << 16 | ((bgr >> 16) & 0xffu) << 8;
    }
    const PixHandle levels = Checked(pixConvertTo8(band.get(), 0));
    const int wpl = pixGetWpl(page.Grey.get());
    std::copy_n(pixGetData(levels.get()), wpl, pixGetData(page.Grey.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl));
  };
  ReadBmpRowsFrom(descriptor, begin, row, limits, start);
  return page;
}
