// Where a text line's letters stand on the page: its baseline, the upper
// level its capitals and ascenders reach and, when it has short letters
// too, the x-height. Page rows, growing downward; the baseline is the row
// edge under the letters' last ink row.
#pragma once

struct LineLevels {
  double Baseline = 0;  // edge below the bottom ink row of the letters standing on it
  double Upper = 0;     // height above the baseline of the capitals and ascenders; 0 unknown
  double XHeight = 0;   // height of the short letters; 0 when the line shows one level
  bool Known() const { return Upper > 0; }
};
