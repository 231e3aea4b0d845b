// Area averaging on the grey page: the colours of a scaled page are read
// only through the black-and-white step anyway.
#include "imaging/Fit.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "core/Limits.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageBands.h"
#include "platform/Exception.h"

namespace {

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

}  // namespace

PixHandle ScaledToFit(Pix* page, PageGeometry& geometry) {
  const int side = std::max(pixGetWidth(page), pixGetHeight(page));
  const int across = std::min(pixGetWidth(page), pixGetHeight(page));
  // The scale would leave no pixel across: the library gives no page.
  if (static_cast<long long>(across) * MaxImageSide < side) {
    throw Exception(PageOverLimitMessage(pixGetWidth(page), pixGetHeight(page), true));
  }
  const double scale = static_cast<double>(MaxImageSide) / side;
  const PixHandle grey = GreyPage(page);
  PixHandle scaled = Checked(pixScaleAreaMap(grey.get(), static_cast<float>(scale), static_cast<float>(scale)));
  // The library rounds the new size; never let it pass the limit.
  if (pixGetWidth(scaled.get()) > MaxImageSide || pixGetHeight(scaled.get()) > MaxImageSide) {
    scaled = Checked(pixScaleToSize(scaled.get(), std::min(MaxImageSide, pixGetWidth(scaled.get())),
                                    std::min(MaxImageSide, pixGetHeight(scaled.get()))));
  }
  geometry.Scale = static_cast<double>(pixGetWidth(scaled.get())) / pixGetWidth(page);
  return scaled;
}
