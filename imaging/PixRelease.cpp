/*
 * Gives a handle's image back through pixDestroy, which drops one reference.
 */
#include <leptonica/allheaders.h>

#include "imaging/PixHandle.h"

void PixRelease::operator()(Pix* pix) const noexcept { pixDestroy(&pix); }
