/*
 * Measures ink runs in both directions and takes the smaller median.
 */
#include "tools/model/StrokeWidth.h"

#include <algorithm>
#include <vector>

namespace {

int MedianRun(const GlyphBitmap& glyph, bool alongRows) {
  std::vector<int> runs;
  const int lines = alongRows ? glyph.Rows : glyph.Width;
  const int length = alongRows ? glyph.Width : glyph.Rows;
  for (int line = 0; line < lines; ++line) {
    int run = 0;
    // Goes one step past the end, where ink is false, so a run touching the edge is still
    // recorded.
    for (int at = 0; at <= length; ++at) {
      const bool ink = at < length && (alongRows ? glyph.At(at, line) : glyph.At(line, at));
      if (ink) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
  }
  if (runs.empty()) return 0;
  std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
  // With an even number of runs this is the upper middle one: 2 and 4 give 4.
  return runs[runs.size() / 2];
}

}  // namespace

int StrokeWidth(const GlyphBitmap& glyph) { return std::min(MedianRun(glyph, true), MedianRun(glyph, false)); }
