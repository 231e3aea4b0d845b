// The background is measured with Leptonica's grey closing at a quarter of
// the page's size (cheap, and wide enough to close any stroke of text at
// the sizes read), and the same map both evens the page and finds what lies
// beyond it.
#include "imaging/BackgroundEvening.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "platform/Exception.h"

namespace {

// The reduced copy's scale and the closing's side there: 4 x 15 = 60 page
// pixels, more than any stroke of a letter at up to 300 dpi.
constexpr int Reduction = 4;
constexpr int ClosingSide = 15;
// The page's paper: the level above which the brightest tenth of the
// background lies.
constexpr float PaperRank = 0.9f;

PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

// 1 where the background map is darker than OffPageShare of the paper,
// grown by a tile so the page's edge itself goes with it, at the page's
// size (or a few pixels beyond it, which painting through it ignores).
PixHandle OffPageMask(Pix* map) {
  l_uint32 paper = 0;
  if (pixGetRankValue(map, 1, PaperRank, &paper) != 0) throw Exception("out of memory");
  const int below = std::max(1, static_cast<int>(OffPageShare * static_cast<double>(paper)));
  const PixHandle dark = Checked(pixThresholdToBinary(map, below));
  const PixHandle grown = Checked(pixDilateBrick(nullptr, dark.get(), 3, 3));
  return Checked(pixExpandReplicate(grown.get(), Reduction));
}

}  // namespace

PixHandle EvenBackground(Pix* grey) {
  Pix* rawMap = nullptr;
  if (pixGetBackgroundGrayMapMorph(grey, nullptr, Reduction, ClosingSide, &rawMap) != 0 || !rawMap) {
    throw Exception("out of memory");
  }
  const PixHandle map(rawMap);
  const PixHandle inverse = Checked(pixGetInvBackgroundMap(map.get(), EvenedBackgroundLevel, 0, 0));
  PixHandle evened = Checked(pixApplyInvBackgroundGrayMap(grey, inverse.get(), Reduction, Reduction));
  evened = Checked(pixBlockconv(evened.get(), 1, 1));
  const PixHandle offPage = OffPageMask(map.get());
  if (pixPaintThroughMask(evened.get(), offPage.get(), 0, 0, 255) != 0) throw Exception("out of memory");
  return evened;
}
