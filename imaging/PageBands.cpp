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

}  // namespace

bool ForEachOpaqueBand(Pix* page, const std::function<bool(Pix* band, int top)>& visit) {
  const int width = pixGetWidth(page), height = pixGetHeight(page);
  for (int top = 0; top < height; top += BandRows) {
    const int rows = std::min(BandRows, height - top);
    Box* area = boxCreate(0, top, width, rows);
    if (!area) throw Exception("out of memory");
    PixHandle band(pixClipRectangle(page, area, nullptr));
    boxDestroy(&area);
    if (!band) throw Exception("out of memory");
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
