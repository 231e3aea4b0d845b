// A decoded page walked in bands of rows, each laid over white when it has
// an alpha channel: the page's colours as the read sees them, without a
// second whole copy of a colour page in memory.
#pragma once

#include <functional>

#include "imaging/PixHandle.h"

// BandRows: rows a band holds (10 MB of a 10000-pixel-wide colour page).
inline constexpr int BandRows = 256;

// ForEachOpaqueBand(page, visit)
// Calls visit(band, top) for each band of up to BandRows rows from the top:
// band is a copy of those rows of page, alpha laid over white, at page's
// depth (32 bits without alpha for a page with one); top its first row.
// visit returns false to stop early. Returns whether every band was seen.
bool ForEachOpaqueBand(Pix* page, const std::function<bool(Pix* band, int top)>& visit);

// IsOpaqueColour(page): a 32-bit page whose colours are seen as they are:
// no alpha channel, or one that is opaque everywhere.
bool IsOpaqueColour(Pix* page);

// GreyPage(page)
// page as 8-bit grey, the imaging library's luminance of its opaque colours
// (a colour map applied), built band by band; an 8-bit page without colour
// map comes back as a clone.
PixHandle GreyPage(Pix* page);
