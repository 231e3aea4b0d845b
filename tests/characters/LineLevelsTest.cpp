// The line's levels from boxes alone: capitals give one level, mixed case
// two (ascenders and x-height), a line of short letters one (its
// x-height); a comma's tail and an apostrophe leave the baseline alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/LineLevels.h"

namespace {

// Boxes of a line standing on row 100: 'C' a capital (70 high), 'x' a
// short letter (50), 'd' an ascender (73), 'p' a descender (50 + 20 below),
// ',' a comma (15, 8 below), '\'' an apostrophe (20, high up).
std::vector<MarkRows> Line(const std::string& kinds) {
  std::vector<MarkRows> rows;
  for (const char k : kinds) {
    switch (k) {
      case 'C': rows.push_back({30, 100}); break;
      case 'x': rows.push_back({50, 100}); break;
      case 'd': rows.push_back({27, 100}); break;
      case 'p': rows.push_back({50, 120}); break;
      case ',': rows.push_back({93, 108}); break;
      case '\'': rows.push_back({30, 50}); break;
    }
  }
  return rows;
}

TEST(LineLevels, FromBoxesAlone) {
  struct Case {
    const char* name;
    std::string kinds;
    double upper, xHeight;
  };
  const Case cases[] = {
      {"capitals", "CCCCC,CCC'CC", 70, 0},
      {"mixed case", "Cxxdxxpxx,xdxx", 73, 50},
      {"short letters only", "xxxxpxx,xx", 50, 0},
      {"one capital", "C", 70, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineLevels levels = EstimateLineLevels(Line(c.kinds));
    EXPECT_EQ(levels.Baseline, 100);
    EXPECT_EQ(levels.Upper, c.upper);
    EXPECT_EQ(levels.XHeight, c.xHeight);
  }
  EXPECT_FALSE(EstimateLineLevels({}).Known());
}

}  // namespace
