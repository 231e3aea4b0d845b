// Pages between the imaging library's images and the read's TBitmap.
#pragma once

#include "core/InkBits.h"
#include "platform/Bitmap.h"
#include "imaging/PixHandle.h"

// CopyBinaryToBitmap(binary, bitmap): a 1-bit page, 1 = ink, as exactly
// black on exactly white.
void CopyBinaryToBitmap(Pix* binary, TBitmap& bitmap);

// CopyColoursToBitmap(page, bitmap): any page with its colours unchanged,
// alpha laid over white (a grey level g becomes the colour g, g, g).
void CopyColoursToBitmap(Pix* page, TBitmap& bitmap);

// InkMaskOf(page): 1 bit a pixel, 1 where CopyColoursToBitmap would put
// a colour that is not exactly white: the refined labeling's ink, without
// the bitmap's 4 bytes a pixel.
PixHandle InkMaskOf(Pix* page);

// InkBitsOf(binary): a 1-bit image's rows as the labeling reads them;
// valid while binary lives.
InkBits InkBitsOf(Pix* binary);

// BitmapToColour(bitmap): a 32-bit copy of bitmap, its colours unchanged.
PixHandle BitmapToColour(const TBitmap& bitmap);

// BitmapToGrey(bitmap): an 8-bit grey copy of bitmap, the imaging library's
// luminance of each colour, made a band of rows at a time.
PixHandle BitmapToGrey(const TBitmap& bitmap);
