#include "imaging/PagePreparation.h"

#include <leptonica/allheaders.h>

#include <stdexcept>
#include <utility>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/Workspace.h"
#include "imaging/Fit.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "imaging/PixConversion.h"
#include "platform/Exception.h"

namespace {

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

// The bitmap is made on first use and then used again for later pages.
TBitmap& WorkImage() {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  return *Workspace.WorkImage;
}

// The ink page in place of WorkImage, whose last page is let go.
void KeepInk(PreparedPage& prepared, PixHandle ink) {
  prepared.Ink = std::shared_ptr<Pix>(std::move(ink));
  Workspace.WorkImage = std::make_unique<TBitmap>();
}

// A BMP's decoder has mostly said already (a 1-bit black-and-white
// palette, a 24-bit page whose pixels it looked at); the rest are scanned.
bool BitmapIsPureBlackAndWhite(const TBitmap& bitmap) {
  if (bitmap.Colours() != BmpColours::Unknown) return bitmap.Colours() == BmpColours::BlackAndWhite;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (!IsWhite(row[x]) && !IsBlack(row[x])) return false;
    }
  }
  return true;
}

// The steps after decoding. greyOfImpure: page is the grey of a colour
// page already known not to be pure black and white, which its grey levels
// alone may no longer show.
PreparedPage PrepareDecoded(PixHandle page, const PageOptions& options, bool greyOfImpure) {
  PreparedPage prepared;
  PageGeometry& geometry = prepared.Geometry;
  geometry.OriginalWidth = pixGetWidth(page.get());
  geometry.OriginalHeight = pixGetHeight(page.get());
  if (!PageWithinLimit(geometry.OriginalWidth, geometry.OriginalHeight, options.Fit)) {
    throw Exception(PageOverLimitMessage(geometry.OriginalWidth, geometry.OriginalHeight, options.Fit));
  }
  if (options.Fit && (geometry.OriginalWidth > MaxImageSide || geometry.OriginalHeight > MaxImageSide)) {
    page = ScaledToFit(page.get(), geometry);
    greyOfImpure = false;  // the scaled page's own levels decide
  }
  geometry.ReadWidth = pixGetWidth(page.get());
  geometry.ReadHeight = pixGetHeight(page.get());

  BlackAndWhitePage blackAndWhite = MakeBlackAndWhite(page.get(), options.BlackAndWhite, greyOfImpure);
  prepared.BlackAndWhite = blackAndWhite.Report;
  if (!blackAndWhite.Binary) {
    if (options.InkPage) {
      KeepInk(prepared, InkMaskOf(page.get()));
    } else {
      CopyColoursToBitmap(page.get(), WorkImage());
    }
    return prepared;
  }
  page.reset();
  if (options.Deskew) {
    const SkewFound skew = Deskew(blackAndWhite, geometry);
    prepared.SkewMeasured = skew.Measured;
    prepared.SkewDegrees = skew.Degrees;
  }
  if (geometry.TurnedDegrees == 0.0) MendBrokenStrokes(blackAndWhite);
  blackAndWhite.Grey.reset();
  if (options.InkPage) {
    KeepInk(prepared, std::move(blackAndWhite.Binary));
  } else {
    CopyBinaryToBitmap(blackAndWhite.Binary.get(), WorkImage());
  }
  return prepared;
}

}  // namespace

PreparedPage PreparePage(PixHandle page, const PageOptions& options) {
  return PrepareDecoded(std::move(page), options, false);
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
  // The grey page is all the steps need: one byte a pixel beside the
  // bitmap, not a colour copy of four.
  PixHandle grey = BitmapToGrey(bitmap);
  if (options.InkPage) Workspace.WorkImage = std::make_unique<TBitmap>();  // the ink page replaces it
  return PrepareDecoded(std::move(grey), options, !asDecoded);
}

PreparedPage PrepareBmpGreyPage(PixHandle grey, bool pure, const PageOptions& options) {
  const int width = pixGetWidth(grey.get()), height = pixGetHeight(grey.get());
  if (!PageWithinLimit(width, height, options.Fit)) throw Exception(PageOverLimitMessage(width, height, options.Fit));
  if (!options.InkPage || options.KeepPicture || options.BlackAndWhite.Mode == BinarizeMode::None) {
    throw std::logic_error("a BMP's grey page is for an ink page through the black-and-white step");
  }
  const bool scaled = options.Fit && (width > MaxImageSide || height > MaxImageSide);
  const BlackAndWhiteChoice& choice = options.BlackAndWhite;
  const bool asDecoded = choice.Mode == BinarizeMode::Auto && !choice.Invert && pure;
  if (asDecoded && !scaled) {
    PreparedPage prepared;
    prepared.BlackAndWhite.Method = "as-is";
    prepared.Geometry = {width, height, 1.0, 0.0, width, height};
    // Grey 0 is black, 255 white: nothing else on a pure page.
    KeepInk(prepared, Checked(pixThresholdToBinary(grey.get(), 128)));
    return prepared;
  }
  return PrepareDecoded(std::move(grey), options, !asDecoded);
}
