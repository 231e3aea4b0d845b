// The bridge from TBitmap to Qt, for drawing only: the read never calls it.
#pragma once

#include <QImage>

#include "platform/Bitmap.h"

// ToQImage(bitmap)
// A copy of the bitmap as an opaque QImage (0x00BBGGRR -> 0xffRRGGBB); a
// null QImage for an empty bitmap.
QImage ToQImage(const TBitmap& bitmap);
