// The page as drawn on the screen: a large page shrunk into the image area
// keeps every thin stroke, a small one enlarged keeps hard edges.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <vector>

#include "platform/widgets/DisplayScaling.h"
#include "tests/ui/UiTestSupport.h"

namespace {

constexpr std::uint32_t White = 0x00FFFFFF;
constexpr std::uint32_t Black = 0;

// A 2000 x 2000 page of one-pixel strokes: horizontal ones every 17 rows,
// vertical ones every 13 columns right of x = 205 and a diagonal, each a
// single pixel wide.
TBitmap StrokePage() {
  TBitmap page = Filled(2000, 2000, White);
  for (int y = 3; y < 2000; y += 17) {
    for (int x = 100; x < 1900; ++x) page.SetPixel(x, y, Black);
  }
  for (int x = 205; x < 2000; x += 13) {
    for (int y = 150; y < 1850; ++y) page.SetPixel(x, y, Black);
  }
  for (int i = 0; i < 2000; ++i) page.SetPixel(i, i, Black);
  return page;
}

TEST(DisplayScaling, AShrunkPageKeepsEveryOnePixelStroke) {
  const TBitmap page = StrokePage();
  struct Size {
    int width, height;
  } const sizes[] = {
      {859, 540},   // the image area of a 1024 x 768 screen's window
      {1729, 918},  // and of a 1920 x 1080 one
      {301, 199},   // far smaller, with uneven ratios
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const QImage drawn = StretchForDisplay(page, size.width, size.height);
    ASSERT_EQ(drawn.size(), QSize(size.width, size.height));
    // Where a source pixel lands when target pixel i covers the source
    // run from floor(i n / m) up to the next one's start: the last i whose
    // run starts at or before it.
    auto target = [](int source, int m) {
      return static_cast<int>((static_cast<long long>(source + 1) * m - 1) / 2000);
    };
    auto landing = [&](int x, int y) { return drawn.pixel(target(x, size.width), target(y, size.height)); };
    int lost = 0;
    for (int y = 0; y < 2000; ++y) {
      for (int x = 0; x < 2000; ++x) {
        if (page.Pixel(x, y) == Black && landing(x, y) != qRgb(0, 0, 0)) ++lost;
      }
    }
    EXPECT_EQ(lost, 0) << "stroke pixels drawn in another colour than black";
    // Ink does not spread: a white stretch of the page wider than a target
    // pixel stays white (the margin left of the horizontal strokes, above
    // the vertical ones, off the diagonal).
    EXPECT_EQ(landing(40, 1000), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(size.width - 1, 0), qRgb(255, 255, 255));
  }
}

TEST(DisplayScaling, ColouredInkKeepsItsColourWhenShrunk) {
  TBitmap page = Filled(1000, 10, White);
  for (int y = 0; y < 10; ++y) page.SetPixel(501, y, 0x000000FF);  // red in 0x00BBGGRR
  const QImage drawn = StretchForDisplay(page, 100, 10);
  EXPECT_EQ(drawn.pixel(50, 5), qRgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(49, 5), qRgb(255, 255, 255));
  EXPECT_EQ(drawn.pixel(51, 5), qRgb(255, 255, 255));
}

TEST(DisplayScaling, AnEnlargedImageStaysSharp) {
  // A 10 x 10 chessboard blown up to an image area: only its two colours,
  // and each row changes colour exactly at the nine squares' borders.
  TBitmap board = Filled(10, 10, White);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      if ((x + y) % 2 == 0) board.SetPixel(x, y, Black);
    }
  }
  const QImage drawn = StretchForDisplay(board, 859, 540);
  std::set<QRgb> colours;
  for (int y = 0; y < drawn.height(); ++y) {
    int changes = 0;
    for (int x = 0; x < drawn.width(); ++x) {
      colours.insert(drawn.pixel(x, y));
      if (x > 0 && drawn.pixel(x, y) != drawn.pixel(x - 1, y)) ++changes;
    }
    ASSERT_EQ(changes, 9) << "row " << y;
  }
  EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(drawn.pixel(858, 539), qRgb(0, 0, 0));  // square (9, 9)
}

TEST(DisplayScaling, NothingToDrawGivesANullImage) {
  EXPECT_TRUE(StretchForDisplay(TBitmap(), 100, 100).isNull());
  EXPECT_TRUE(StretchForDisplay(Filled(3, 3, Black), 0, 100).isNull());
  EXPECT_TRUE(StretchForDisplay(Filled(3, 3, Black), 100, 0).isNull());
}

}  // namespace
