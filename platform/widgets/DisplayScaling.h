// Scaling a page for the screen only: the read never sees the result.
#pragma once

#include <QImage>

#include "platform/Bitmap.h"

// StretchForDisplay(bitmap, width, height)
// The whole bitmap scaled to width x height, each axis on its own. Along an
// axis that shrinks, a target pixel takes the darkest value, channel by
// channel, of all the source pixels it covers, so a one-pixel stroke stays
// visible however far a large page is reduced. Along an axis that grows, it
// repeats the nearest source pixel, so a small image stays sharp. A null
// image when the bitmap or the target size is empty.
QImage StretchForDisplay(const TBitmap& bitmap, int width, int height);
