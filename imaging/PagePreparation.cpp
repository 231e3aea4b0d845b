#include "imaging/PagePreparation.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "imaging/EncodedImage.h"
#include "imaging/PixConversion.h"

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

TBitmap& WorkImage() {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  return *Workspace.WorkImage;
}

bool BitmapIsPureBlackAndWhite(const TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (!IsWhite(row[x]) && !IsBlack(row[x])) return false;
    }
  }
  return true;
}

// Area averaging down to MaxImageSide, on the grey page: the colours of a
// scaled page are read only through the black-and-white step anyway.
PixHandle ScaledToFit(Pix* page, PageGeometry& geometry) {
  const int side = std::max(pixGetWidth(page), pixGetHeight(page));
  const double scale = static_cast<double>(MaxImageSide) / side;
  PixHandle grey = Checked(pixConvertTo8(page, 0));
  PixHandle scaled = Checked(pixScaleAreaMap(grey.get(), static_cast<float>(scale), static_cast<float>(scale)));
  // The library rounds the new size; never let it pass the limit.
  if (pixGetWidth(scaled.get()) > MaxImageSide || pixGetHeight(scaled.get()) > MaxImageSide) {
    scaled = Checked(pixScaleToSize(scaled.get(), std::min(MaxImageSide, pixGetWidth(scaled.get())),
                                    std::min(MaxImageSide, pixGetHeight(scaled.get()))));
  }
  geometry.Scale = static_cast<double>(pixGetWidth(scaled.get())) / pixGetWidth(page);
  return scaled;
}

}  // namespace

PreparedPage PreparePage(Pix* decoded, const PageOptions& options) {
  PreparedPage prepared;
  PixHandle page = WithoutTransparency(decoded);
  PageGeometry& geometry = prepared.Geometry;
  geometry.OriginalWidth = pixGetWidth(page.get());
  geometry.OriginalHeight = pixGetHeight(page.get());
  if (!PageWithinLimit(geometry.OriginalWidth, geometry.OriginalHeight, options.Fit)) {
    throw Exception(PageOverLimitMessage(geometry.OriginalWidth, geometry.OriginalHeight, options.Fit));
  }
  if (options.Fit && (geometry.OriginalWidth > MaxImageSide || geometry.OriginalHeight > MaxImageSide)) {
    page = ScaledToFit(page.get(), geometry);
  }
  geometry.ReadWidth = pixGetWidth(page.get());
  geometry.ReadHeight = pixGetHeight(page.get());

  BlackAndWhitePage blackAndWhite = MakeBlackAndWhite(page.get(), options.BlackAndWhite);
  prepared.BlackAndWhite = blackAndWhite.Report;
  if (!blackAndWhite.Binary) {
    CopyColoursToBitmap(page.get(), WorkImage());
    return prepared;
  }
  if (options.Deskew) {
    l_float32 angle = 0.0f, confidence = 0.0f;
    if (pixFindSkew(blackAndWhite.Binary.get(), &angle, &confidence) == 0 && confidence >= MinSkewConfidence) {
      prepared.SkewMeasured = true;
      prepared.SkewDegrees = angle;
      if (std::fabs(angle) > MinSkewDegrees) {
        // Turn the grey page and threshold it again: turning the grey
        // levels keeps the strokes' edges that turning ink pixels would
        // make ragged.
        const PixHandle turned = Checked(pixRotate(blackAndWhite.Grey.get(), static_cast<float>(angle / DegreesPerRadian),
                                                   L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
        blackAndWhite.Binary = Rebinarize(turned.get(), blackAndWhite.Report);
        geometry.TurnedDegrees = angle;
      }
    }
  }
  CopyBinaryToBitmap(blackAndWhite.Binary.get(), WorkImage());
  return prepared;
}

PreparedPage PrepareBmpPage(const PageOptions& options) {
  TBitmap& bitmap = WorkImage();
  if (!PageWithinLimit(bitmap.Width(), bitmap.Height(), options.Fit)) {
    throw Exception(PageOverLimitMessage(bitmap.Width(), bitmap.Height(), options.Fit));
  }
  const bool scaled = options.Fit && (bitmap.Width() > MaxImageSide || bitmap.Height() > MaxImageSide);
  const BlackAndWhiteChoice& choice = options.BlackAndWhite;
  const bool asDecoded = choice.Mode == BinarizeMode::None ||
                         (choice.Mode == BinarizeMode::Auto && !choice.Invert && BitmapIsPureBlackAndWhite(bitmap));
  if (asDecoded && !scaled) {
    PreparedPage prepared;
    prepared.BlackAndWhite.Method = choice.Mode == BinarizeMode::None ? "none" : "as-is";
    prepared.Geometry = {bitmap.Width(), bitmap.Height(), 1.0, 0.0, bitmap.Width(), bitmap.Height()};
    return prepared;
  }
  const PixHandle page = BitmapToPix(bitmap);
  return PreparePage(page.get(), options);
}
