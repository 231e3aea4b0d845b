// The fast sums of ComputeWindowInvariants against the plain Extended route
// (ComputeWindowInvariantsExtended): the same bits in every slot, or the same
// error, on random windows of every size, on windows reaching outside the
// bitmap, and on sums built to land on or next to float halfway points,
// where the report shows that the Extended redo really ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/HuWindowCase.h"
#include "recognition/HuFastSums.h"
#include "recognition/HuMoments.h"
#include "tests/recognition/Drawing.h"

namespace {

double TwoTo(int exponent) { return std::ldexp(1.0, exponent); }

// Runs both routes and expects the same outcome; returns what the fast call did.
HuFastPathReport ExpectSameAsPlain(const TBitmap& image, const ScanWindow& window) {
  HuFastPathReport report;
  EXPECT_EQ(HuRouteDifference(image, window, report), "")
      << "window " << window.Left << ".." << window.Right << " x " << window.Top << ".." << window.Bottom;
  return report;
}

TEST(FastInvariants, CentralStepRoundsAsExtendedOnAndNextToHalfwayPoints) {
  // Around 2^24 floats are 2 apart, so 2^24 + 1 and 2^24 + 3 are halfway
  // points. Every term is a product of two floats, as in the central sums.
  struct Case {
    const char* name;
    double acc, a, b;  // term = a * b
    double expected;
    bool redone;
  };
  const double big = TwoTo(24);
  const Case cases[] = {
      // 2^24 + 3 - 2^-36: the double sum rounds onto the halfway point and
      // would tie to 2^24 + 4; Extended keeps it below, as the exact sum.
      {"double rounds onto a halfway point", big + 2, 1 + TwoTo(-18), 1 - TwoTo(-18), big + 2, true},
      {"... and mirrored below zero", -(big + 2), -(1 + TwoTo(-18)), 1 - TwoTo(-18), -(big + 2), true},
      // 2^24 + 3 - 2^-46: Extended itself rounds onto the halfway point and
      // ties to 2^24 + 4 although the exact sum is nearer 2^24 + 2.
      {"Extended rounds onto a halfway point", big + 2, 1 + TwoTo(-23), 1 - TwoTo(-23), big + 4, true},
      {"exactly halfway ties to even", big, 1, 1, big, true},
      {"exactly halfway ties to even, upwards", big + 2, 3, 1, big + 4, true},
      {"just past halfway in double too", big + 2, 1 + TwoTo(-14), 1 + TwoTo(-14), big + 4, false},
      {"an ordinary step", 1000.25, 0.5, 3.0, 1001.75, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double term = c.a * c.b;
    ASSERT_EQ(term, static_cast<long double>(c.a) * c.b) << "the term must be exact in double";
    std::int64_t redos = 0;
    const double stored = CentralStep(c.acc, term, redos);
    EXPECT_EQ(stored, c.expected);
    EXPECT_EQ(stored, StoreSingle(static_cast<Extended>(c.acc) + static_cast<Extended>(term)));
    EXPECT_EQ(redos, c.redone ? 1 : 0);
  }
  // The first case is why the redo exists: double alone gets it wrong.
  EXPECT_EQ(RoundToFloat((big + 2) + (1 + TwoTo(-18)) * (1 - TwoTo(-18))), big + 4);
}

// Disks, bars and noise in black and other non-white colours on white.
std::unique_ptr<TBitmap> RandomScene(int width, int height, double inkShare, std::mt19937& random) {
  auto image = std::make_unique<TBitmap>();
  image->SetSize(width, height);
  const std::uint32_t inks[] = {0x00000000u, 0x00FEFEFEu, 0x00FFFFFEu, 0x000000FFu};
  std::uniform_int_distribution<int> anyX(0, width - 1), anyY(0, height - 1), ink(0, 3), radius(1, 40);
  const long long target = static_cast<long long>(inkShare * width * height);
  for (long long painted = 0; painted < target;) {
    const int cx = anyX(random), cy = anyY(random), r = radius(random);
    const std::uint32_t colour = inks[ink(random)];
    const int shape = ink(random);
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        const bool inDisk = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        const bool inBar = std::abs(y - cy) <= r / 4;
        const bool noise = (random() & 3u) == 0;
        if (shape == 0 ? inDisk : shape == 1 ? inBar : noise) image->SetPixel(x, y, colour), ++painted;
      }
    }
  }
  return image;
}

TEST(FastInvariants, RandomWindowsMatchThePlainRouteBitForBit) {
  struct Case {
    const char* name;
    int width, height;
    double inkShare;
    int windows;
    int maxSide;  // windows up to this size, clipped to the image
  };
  // Many small windows, fewer large ones: chunk edges at 64 and 128 columns
  // fall inside most of them.
  const Case cases[] = {
      {"sparse small", 300, 200, 0.05, 400, 80},
      {"dense small", 300, 200, 0.6, 400, 140},
      {"page-sized, medium windows", 2000, 2000, 0.15, 60, 400},
  };
  std::mt19937 random(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = RandomScene(c.width, c.height, c.inkShare, random);
    std::uniform_int_distribution<int> side(1, c.maxSide);
    for (int i = 0; i < c.windows; ++i) {
      const int w = std::min(side(random), c.width), h = std::min(side(random), c.height);
      const int left = std::uniform_int_distribution<int>(0, c.width - w)(random);
      const int top = std::uniform_int_distribution<int>(0, c.height - h)(random);
      const HuFastPathReport report = ExpectSameAsPlain(*image, {left, top, left + w - 1, top + h - 1});
      EXPECT_TRUE(report.FastPathTaken);
    }
  }
  // The whole 2000 x 2000 window, once sparse as a page and once dense.
  for (const double inkShare : {0.08, 0.7}) {
    SCOPED_TRACE(inkShare);
    const auto page = RandomScene(2000, 2000, inkShare, random);
    const HuFastPathReport report = ExpectSameAsPlain(*page, {0, 0, 1999, 1999});
    EXPECT_TRUE(report.FastPathTaken);
  }
}

TEST(FastInvariants, WindowsReachingOutsideMatchThePlainRoute) {
  std::mt19937 random(81);
  const auto image = RandomScene(150, 100, 0.3, random);
  const ScanWindow edges[] = {
      {-5, 10, 40, 60},       // past the left edge
      {120, -7, 170, 30},     // past the top and right edges
      {-70, -70, 220, 170},   // all round, wider than one chunk
      {140, 90, 150, 100},    // the corner pixel and beyond
      {-300, 10, -200, 40},   // wholly outside: every position is ink
      {0, 100, 149, 100},     // the row just below the bitmap
  };
  for (const ScanWindow& window : edges) EXPECT_TRUE(ExpectSameAsPlain(*image, window).FastPathTaken);
  std::uniform_int_distribution<int> start(-100, 180), side(1, 130);
  for (int i = 0; i < 300; ++i) {
    const int left = start(random), top = start(random);
    ExpectSameAsPlain(*image, {left, top, left + side(random) - 1, top + side(random) - 1});
  }
  // An empty bitmap is all outside.
  TBitmap empty;
  EXPECT_TRUE(ExpectSameAsPlain(empty, {3, 4, 20, 9}).FastPathTaken);
}

// A filled block of ink at (left, top), width x height, on a 2000 x 2000 page.
std::unique_ptr<TBitmap> Block(int left, int top, int width, int height) {
  auto image = std::make_unique<TBitmap>();
  image->SetSize(2000, 2000);
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) image->SetPixel(x, y, 0);
  return image;
}

TEST(FastInvariants, CoordinateSumsPastTwoToThe24AreRoundedAsThePlainRoute) {
  // Columns 1995..1999 over all 2000 rows: Sx passes 2^24 with odd and even
  // increments, so the float sum falls on and next to halfway points and
  // drifts from the exact sum 2000 * (1995 + ... + 1999).
  const auto image = Block(1995, 0, 5, 2000);
  const ScanWindow window{1990, 0, 1999, 1999};
  const RawMomentSums raw = FastRawMoments(*image, window);
  EXPECT_EQ(raw.n, 10000);
  EXPECT_NE(static_cast<double>(raw.Sx), 2000.0 * 9985);
  EXPECT_EQ(raw.Sy, 5.0f * 1999000);  // below 2^24: exact
  ExpectSameAsPlain(*image, window);
}

TEST(FastInvariants, CentralSumsOnAndNextToHalfwayPoints) {
  struct Case {
    const char* name;
    std::unique_ptr<TBitmap> image;
    ScanWindow window;
    bool expectRedo;
  };
  // A 201 x 201 block at the origin: xbar = ybar = 100 exactly, so dx, dy
  // and every product term are whole numbers, odd for odd dx and dy, and
  // mu12, mu21 and mu30 pass 2^24 within the top rows, where floats are
  // even: odd terms put the double sums exactly on halfway points.
  Case cases[] = {
      {"whole-number centroid: sums on halfway points", Block(0, 0, 201, 201), {0, 0, 200, 200}, true},
      {"the same inside a larger window", Block(0, 0, 201, 201), {0, 0, 260, 230}, true},
      // One more pixel moves the centroid off the integers, and a block far
      // out rounds Sx past 2^24: the sums pass close by the halfway points.
      {"centroid just off the integers", Block(0, 0, 201, 201), {0, 0, 201, 200}, false},
      {"far out: Sx rounded", Block(1000, 1000, 201, 201), {1000, 1000, 1200, 1200}, false},
      {"a wide block, x and y both", Block(0, 0, 1500, 1500), {0, 0, 1499, 1499}, false},
      // Ink everywhere but a white 6 x 71 bitmap: a fractional centroid and
      // sums past 2^30. Found by search: one double sum lands on a halfway
      // point the exact sum misses, so only the Extended redo stores the
      // plain route's phi7.
      {"outside a small white bitmap", Draw(6, 71, {}), {-44, -89, 125, 1947}, true},
  };
  cases[2].image->SetPixel(201, 200, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HuFastPathReport report = ExpectSameAsPlain(*c.image, c.window);
    EXPECT_TRUE(report.FastPathTaken);
    if (c.expectRedo) {
      EXPECT_GT(report.HalfwayRedos, 0);
    }
  }
}

TEST(FastInvariants, ErrorsAndWindowsBeyondTheFastRange) {
  const auto image = Draw(300, 300, {"#..#", ".##.", "#..#"}, 100, 100);
  struct Case {
    const char* name;
    ScanWindow window;
    const char* error;  // "" when the window has ink
    bool fast;
  };
  const Case cases[] = {
      {"all white", {0, 0, 50, 50}, "Invalid floating point operation", true},
      {"right before left", {10, 0, 9, 50}, "Invalid floating point operation", false},
      {"bottom before top", {0, 10, 50, 9}, "Invalid floating point operation", false},
      {"wider than the fast sums take", {-2000, 99, 200, 103}, "", false},
      {"taller than the fast sums take", {100, -2000, 101, 200}, "", false},
      {"far out: coordinates past 2^20", {(1 << 20) + 5, 0, (1 << 20) + 40, 2}, "", false},
      {"far out but in range", {(1 << 20) - 40, -(1 << 20), (1 << 20), 3 - (1 << 20)}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HuFeatures slots;
    slots.fill(7.0f);
    HuFastPathReport report;
    std::string error;
    try {
      ComputeWindowInvariants(*image, c.window, slots, report);
    } catch (const Exception& raised) {
      error = raised.Message();
    }
    EXPECT_EQ(error, c.error);
    if (!error.empty()) {
      for (float slot : slots) {
        EXPECT_EQ(slot, 7.0f) << "a failed window writes no slot";
      }
    }
    EXPECT_EQ(report.FastPathTaken, c.fast);
    ExpectSameAsPlain(*image, c.window);
  }
}

}  // namespace
