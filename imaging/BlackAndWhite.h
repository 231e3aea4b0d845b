// Making a decoded page black and white, the only kind of page the read
// takes as it is meant: exactly black ink on exactly white.
#pragma once

#include <string>

#include "imaging/PixHandle.h"

enum class BinarizeMode { Auto, None, Otsu, Sauvola, Level };

struct BlackAndWhiteChoice {
  BinarizeMode Mode = BinarizeMode::Auto;
  int Level = 128;      // BinarizeMode::Level: grey levels below it are ink
  bool Invert = false;  // light ink on a dark page
  bool RefuseDark = false;  // refuse a page that reads as light ink on dark rather than invert it
  // The default reading's Auto: the light evened wherever it varies
  // (EvenBackground, beyond the page left out) and the threshold taken
  // midway to the ink's lower levels (InkRankMidwayThreshold). Off for the exact
  // reading, whose pages stay as they were.
  bool EvenLight = false;
};

// How a page was made black and white, for the outputs.
struct BlackAndWhiteReport {
  // "as-is", "none", "midway", "background-midway" (auto), "ink-midway",
  // "evened-midway" (auto with EvenLight), "otsu", "sauvola", "level"
  std::string Method;
  int Threshold = -1;  // the grey level (ink below it); -1 where it varies over the page
  int MendThreshold = -1;  // "ink-midway", "evened-midway": a stroke's gaps of a pixel filled below it; -1 none
  bool Inverted = false;  // found light on dark and inverted without being told
};

// The page after the step, ready for the read and for deskewing.
struct BlackAndWhitePage {
  PixHandle Binary;  // 1 bit a pixel, 1 = ink; empty when the page is read as decoded
  PixHandle Grey;    // the 8-bit page the threshold applied to (inverted, light evened)
  BlackAndWhiteReport Report;
};

// BackgroundSpreadForAdaptive: a background whose light varies by more
// grey levels than this across the page is evened out before Otsu's
// threshold (measured on generated scans: even pages stay under 10, a
// quarter's fall-off gives 40 and more).
inline constexpr int BackgroundSpreadForAdaptive = 24;

// ScanInkPercent, EvenedInkPercent: the rank of the ink (in percent,
// darkest first) the default reading's threshold lies midway to. Measured
// on generated scans at 150-300 dpi and photos (bench/scans): the ink's
// median parts blurred letters at 150 dpi and keeps most serifs (60 keeps
// hairlines better and joins more small letters); an evened photo's grain
// is strongest where its light was dim, and a lower rank keeps it out of
// the ink.
inline constexpr int ScanInkPercent = 50;
inline constexpr int EvenedInkPercent = 30;

// MendInkPercent, MinMarkHeightToMend: a stroke's gaps of a pixel are
// filled where the ink is darker than midway to this rank of it, on scans
// whose marks are at least this many pixels high (the median); on smaller
// type a closing fills the letters' counters. Measured on bench/scans: a
// harsh 300 dpi Nimbus Roman scan 1.79 % -> 0.65 % of letters wrong, the
// 150 dpi scans as before.
inline constexpr int MendInkPercent = 60;
inline constexpr int MinMarkHeightToMend = 20;

// MinOtsuSeparation: below it the page's levels do not split into ink and
// background with confidence, and the page is refused.
inline constexpr double MinOtsuSeparation = 0.5;

// MakeBlackAndWhite(page, choice, knownImpure)
// Mode None, or Auto on a page that is already only pure black and pure
// white (not looked at when knownImpure): nothing to do (Binary empty,
// Method "none" or "as-is"). Otherwise the page goes to grey (luminance,
// alpha over white; GreyPage), inverted with choice.Invert, and:
// Otsu: Otsu's threshold for the page; Sauvola: a local one; Level: the
// given one; Auto: MidwayThreshold of Otsu's split, after evening out the
// background's light when it varies (BackgroundSpreadForAdaptive). A page
// whose ink would cover most of it is light ink on a dark page: it is made
// black and white again inverted (Report.Inverted). Errors (Exception):
// such a page with RefuseDark, or one still dark with Invert;
// a page whose levels do not split (MinOtsuSeparation) under Auto.
BlackAndWhitePage MakeBlackAndWhite(Pix* page, const BlackAndWhiteChoice& choice, bool knownImpure = false);

// MendBrokenStrokes(page)
// page.Binary's one-pixel gaps in strokes filled from page.Grey where
// page.Report.MendThreshold says (MakeBlackAndWhite sets it; -1: nothing to
// do). For a page read as MakeBlackAndWhite left it: a page turned since
// was thresholded again by Rebinarize, which mends it itself.
void MendBrokenStrokes(BlackAndWhitePage& page);

// Rebinarize(grey, report)
// The same threshold applied again, to the grey page after it was turned
// (and the strokes mended as the report says).
PixHandle Rebinarize(Pix* grey, const BlackAndWhiteReport& report);

// IsPureBlackAndWhite(page): every pixel, alpha laid over white, exactly
// black or exactly white.
bool IsPureBlackAndWhite(Pix* page);

// WithoutTransparency(page)
// A page with an alpha channel laid over white; any other page as it is.
PixHandle WithoutTransparency(Pix* page);
