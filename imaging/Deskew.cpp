#include "imaging/Deskew.h"

#include <leptonica/allheaders.h>

#include <cmath>

#include "platform/Exception.h"

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

// The skew of a black-and-white page, when the finder trusts it: a sweep
// over the whole range on the page reduced four times, then a binary search
// on it reduced twice (the finder's default search stops at 7 degrees).
bool FindSkew(Pix* binary, l_float32& angle, l_float32& confidence) {
  return pixFindSkewSweepAndSearch(binary, &angle, &confidence, 4, 2, MaxSkewDegrees + SkewSweepMarginDegrees,
                                   SkewSweepStepDegrees, 0.01f) == 0 &&
         confidence >= MinSkewConfidence;
}

}  // namespace

SkewFound Deskew(BlackAndWhitePage& page, PageGeometry& geometry) {
  SkewFound found;
  l_float32 angle = 0.0f, confidence = 0.0f;
  if (!FindSkew(page.Binary.get(), angle, confidence)) {
    // A page lying on its side has its lines running down: their skew is
    // the page's too, as a quarter turn and a small one commute, and the
    // quarter turn is undone later, from the marks.
    PixHandle onItsSide(pixRotateOrth(page.Binary.get(), 1));
    if (!onItsSide || !FindSkew(onItsSide.get(), angle, confidence)) return found;
  }
  found.Measured = true;
  found.Degrees = angle;
  if (std::fabs(angle) <= MinSkewDegrees) return found;
  // Turn the grey page and threshold it again: turning the grey levels
  // keeps the strokes' edges that turning ink pixels would make ragged.
  PixHandle turned(pixRotate(page.Grey.get(), static_cast<float>(angle / DegreesPerRadian), L_ROTATE_AREA_MAP,
                             L_BRING_IN_WHITE, 0, 0));
  if (!turned) throw Exception("out of memory");
  page.Binary.reset();  // its memory serves the new one
  page.Binary = Rebinarize(turned.get(), page.Report);
  geometry.TurnedDegrees = angle;
  return found;
}
