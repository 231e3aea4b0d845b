// Evening out the light of a photographed or unevenly scanned page before
// its threshold: the paper's own level, measured everywhere, divided out.
#pragma once

#include "imaging/PixHandle.h"

// EvenedBackgroundLevel: the level the paper has after evening; ink keeps
// its contrast to it.
inline constexpr int EvenedBackgroundLevel = 200;

// OffPageShare: where the background is darker than this share of the
// page's bright paper, the camera saw past the page (a table, the page's
// shadowed edge): no text is read there.
inline constexpr double OffPageShare = 0.45;

// EvenBackground(grey)
// grey: 8 bits a pixel, ink dark. The background is estimated by a grey
// closing of a reduced copy (ink strokes are thinner than the closing, so
// they vanish from it; a shadow, a gradient and a dark edge are wider and
// stay), and the page divided by it, so that paper comes out at
// EvenedBackgroundLevel however it was lit (Leptonica's morphological
// background normalisation). Wherever the background itself is darker than
// OffPageShare of the page's paper (its 90th percentile), the result is
// white. Errors: Exception("out of memory").
PixHandle EvenBackground(Pix* grey);
