// Turning a crooked page straight before the read.
#pragma once

#include "imaging/BlackAndWhite.h"
#include "imaging/PageGeometry.h"

// MinSkewDegrees: a page turned by less is read as it is.
inline constexpr double MinSkewDegrees = 0.1;
// MinSkewConfidence: the skew finder's confidence below which its angle
// is not trusted (a page with too little text, say).
inline constexpr double MinSkewConfidence = 3.0;

// MaxSkewDegrees: the largest turn either way the finder is meant to
// find; it sweeps SkewSweepMarginDegrees further, as it trusts no best
// angle at the end of its sweep. SkewSweepStepDegrees: the sweep's step.
inline constexpr float MaxSkewDegrees = 15.0f;
inline constexpr float SkewSweepMarginDegrees = 3.0f;
inline constexpr float SkewSweepStepDegrees = 1.0f;

struct SkewFound {
  bool Measured = false;
  double Degrees = 0.0;  // as found
};

// Deskew(page, geometry)
// Measures the skew of page.Binary, up to MaxSkewDegrees either way (of
// the page turned a quarter when not trusted as it lies); when trusted and larger than
// MinSkewDegrees, turns page.Grey by it, thresholds it again as the page
// was (Rebinarize) into page.Binary and sets geometry.TurnedDegrees.
SkewFound Deskew(BlackAndWhitePage& page, PageGeometry& geometry);
