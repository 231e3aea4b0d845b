// Every conversion here is per pixel, so doing it band by band gives the
// very levels the whole-page conversion gives.
#include "imaging/PageBands.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "imaging/BlackAndWhite.h"
#include "platform/Exception.h"

namespace {

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

bool Opaque(Pix* colour) {
  const int width = pixGetWidth(colour), height = pixGetHeight(colour), wpl = pixGetWpl(colour);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = pixGetData(colour) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
    for (int x = 0; x < width; ++x) {
      if ((line[x] & 0xffu) != 0xffu) return false;  // 0xRRGGBBAA
    }
  }
  return true;
}

}  // namespace

bool IsOpaqueColour(Pix* page) {
  return pixGetDepth(page) == 32 && (pixGetSpp(page) != 4 || Opaque(page));
}

bool ForEachOpaqueBand(Pix* page, const std::function<bool(Pix* band, int top)>& visit) {
  const int width = pixGetWidth(page), height = pixGetHeight(page);
  for (int top = 0; top < height; top += BandRows) {
    const int rows = std::min(BandRows, height - top);
    Box* area = boxCreate(0, top, width, rows);
    if (!area) throw Exception("out of memory");
    PixHandle band(pixClipRectangle(page, area, nullptr));
    boxDestroy(&area);
    if (!band) throw Exception("out of memory");
    pixSetSpp(band.get(), pixGetSpp(page));  // the clip keeps the bytes of the alpha but not that it is one
    // An alpha that is opaque everywhere changes nothing when laid over
    // white; most files that carry one are so (a WebP decodes with one).
    if (pixGetDepth(band.get()) == 32 && pixGetSpp(band.get()) == 4 && Opaque(band.get())) pixSetSpp(band.get(), 3);
    const PixHandle opaque = WithoutTransparency(band.get());
    if (!visit(opaque.get(), top)) return false;
  }
  return true;
}

PixHandle GreyPage(Pix* page) {
  if (pixGetDepth(page) == 8 && !pixGetColormap(page)) return Checked(pixClone(page));
  PixHandle grey = Checked(pixCreate(pixGetWidth(page), pixGetHeight(page), 8));
  const int wpl = pixGetWpl(grey.get());
  ForEachOpaqueBand(page, [&](Pix* band, int top) {
    const PixHandle levels = Checked(pixConvertTo8(band, 0));
    const int rows = pixGetHeight(levels.get()), bandWpl = pixGetWpl(levels.get());
    for (int r = 0; r < rows; ++r) {
      std::copy_n(pixGetData(levels.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(bandWpl), wpl,
                  pixGetData(grey.get()) + static_cast<std::size_t>(top + r) * static_cast<std::size_t>(wpl));
    }
    return true;
  });
  return grey;
}
