// NextNonWhite against a plain pixel-by-pixel scan: one non-white pixel of
// each kind at every place of rows long enough to cross several blocks,
// from every start, so a block boundary or the tail cannot hide it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Colour.h"
#include "segmentation/WhiteSpans.h"

namespace {

int PlainNextNonWhite(const std::vector<std::uint32_t>& row, int x, int end) {
  for (; x < end; ++x) {
    if (row[static_cast<std::size_t>(x)] != WhiteColour) return x;
  }
  return end;
}

TEST(WhiteSpans, FindsEveryKindOfNonWhitePixelWhereverItLies) {
  // Black, "other" colours one bit from white in each byte, and the
  // outside answer, which is also not white.
  const std::uint32_t kinds[] = {BlackColour, 0x00FFFFFEu, 0x00FEFFFFu, 0x00FFFEFFu, 0x01FFFFFFu, 0xFFFFFFFFu};
  for (int width = 0; width <= 40; ++width) {
    for (int ink = -1; ink < width; ++ink) {  // -1: the row is all white
      for (std::uint32_t colour : kinds) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width) + 16, colour);  // past end: not white
        for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = x == ink ? colour : WhiteColour;
        for (int start = 0; start <= width; ++start) {
          ASSERT_EQ(NextNonWhite(row.data(), start, width), PlainNextNonWhite(row, start, width))
              << "width " << width << ", non-white at " << ink << ", colour " << std::hex << colour << std::dec
              << ", from " << start;
        }
      }
    }
  }
}

TEST(WhiteSpans, StopsAtTheFirstOfSeveralNonWhitePixels) {
  std::vector<std::uint32_t> row(64, WhiteColour);
  row[21] = 0x00808080u;
  row[22] = BlackColour;
  row[47] = BlackColour;
  EXPECT_EQ(NextNonWhite(row.data(), 0, 64), 21);
  EXPECT_EQ(NextNonWhite(row.data(), 22, 64), 22);
  EXPECT_EQ(NextNonWhite(row.data(), 23, 64), 47);
  EXPECT_EQ(NextNonWhite(row.data(), 23, 47), 47);  // end itself is never read
  EXPECT_EQ(NextNonWhite(row.data(), 48, 64), 64);
}

}  // namespace
