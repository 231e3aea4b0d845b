// --fit: a page larger than the window's read takes, scaled down to it.
#pragma once

#include "imaging/PageGeometry.h"
#include "imaging/PixHandle.h"

// ScaledToFit(page, geometry)
// page as grey, area-averaged down so that its longer side is MaxImageSide
// (never past it in either direction); geometry.Scale set to the factor.
PixHandle ScaledToFit(Pix* page, PageGeometry& geometry);
