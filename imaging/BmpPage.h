// A BMP file decoded by the platform's decoder row by row into the page the
// default reading takes, one byte a pixel, never as the window's bitmap of
// four.
#pragma once

#include "imaging/PixHandle.h"
#include "platform/BmpStream.h"

struct BmpGreyPage {
  PixHandle Grey;     // 8-bit: each pixel's grey as BitmapToGrey gives it
  bool Pure = false;  // every pixel exactly black (0) or white (0x00FFFFFF)
};

// ReadBmpGreyPage(descriptor, limits, start)
// The BMP's decoding, errors and limits as TBitmap::LoadFromDescriptor's,
// each row turned grey (the imaging library's luminance, as the bitmap's
// whole page would be) as it is decoded.
BmpGreyPage ReadBmpGreyPage(int descriptor, const BmpLimits& limits, BmpStreamStart start);
