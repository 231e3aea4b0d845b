// The reader's page steps that need no image library: telling a format
// from its first bytes, the grey-level measurements that choose a
// threshold, and boxes carried back to the file's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "imaging/BlackAndWhite.h"
#include "imaging/GreyLevels.h"
#include "imaging/ImageFormat.h"
#include "imaging/PageGeometry.h"

namespace {

TEST(ImageFormat, ToldByTheFirstBytes) {
  struct Case {
    std::string Head;
    ImageFormat Format;
  };
  const std::vector<Case> cases = {
      {"BM\x36\x00", ImageFormat::Bmp},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), ImageFormat::Png},
      {std::string("II*\0", 4), ImageFormat::Tiff},
      {std::string("MM\0*", 4), ImageFormat::Tiff},
      {"\xff\xd8\xff\xe0", ImageFormat::Jpeg},
      {"GIF89a..", ImageFormat::Gif},
      {"GIF87a..", ImageFormat::Gif},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ImageFormat::WebP},
      {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), ImageFormat::Unknown},  // RIFF but not an image
      {std::string("\0\0\0\x0cjP  \r\n\x87\n", 12), ImageFormat::Jpeg2000},
      {"\xff\x4f\xff\x51", ImageFormat::Jpeg2000},
      {"P5\n4 4\n255\n", ImageFormat::Pnm},
      {"P4 8 8", ImageFormat::Pnm},
      {"P7\nWIDTH", ImageFormat::Unknown},  // PAM is not read
      {"%PDF-1.7\n", ImageFormat::Pdf},
      {"%PD", ImageFormat::Unknown},
      {"Pix", ImageFormat::Unknown},
      {"\x89PN", ImageFormat::Unknown},  // a PNG signature cut short
      {"", ImageFormat::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Head);
    EXPECT_EQ(DetectImageFormat(reinterpret_cast<const std::uint8_t*>(c.Head.data()), c.Head.size()), c.Format);
  }
}

GreyHistogram Histogram(std::initializer_list<std::pair<int, std::uint64_t>> counts) {
  GreyHistogram histogram{};
  for (const auto& [level, count] : counts) histogram[static_cast<std::size_t>(level)] = count;
  return histogram;
}

TEST(GreyLevels, OtsuSplitsInkFromBackground) {
  struct Case {
    const char* Name;
    GreyHistogram Histogram;
    int Threshold;
    double SeparationAtLeast;
  };
  const std::vector<Case> cases = {
      // Nothing between the two levels: the middle of the gap.
      {"two levels", Histogram({{20, 500}, {220, 500}}), 120, 1.0},
      {"black and white", Histogram({{0, 30}, {255, 970}}), 128, 1.0},
      // Edge levels on both sides: the most variance between the classes
      // splits after 90 (worked by hand: 2665 against 2493 after 30 and
      // 2507 after 150), in the middle of the empty levels 90 .. 149.
      {"with edges", Histogram({{30, 100}, {90, 20}, {150, 20}, {200, 860}}), 120, 0.8},
      {"one level", Histogram({{128, 1000}}), 0, 0.0},
      {"empty", Histogram({}), 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const OtsuSplit split = OtsuThreshold(c.Histogram);
    EXPECT_EQ(split.Threshold, c.Threshold);
    EXPECT_GE(split.Separation, c.SeparationAtLeast - 1e-12);
    EXPECT_LE(split.Separation, 1.0 + 1e-12);
  }
}

TEST(GreyLevels, MidwayLiesBetweenTheCommonestInkAndBackgroundLevels) {
  // A blurred page: ink peaks at 40, background at 220, and the edges
  // spread between; Otsu's split leans to the background's side.
  GreyHistogram histogram = Histogram({{40, 400}, {220, 5000}});
  for (int level = 41; level < 220; ++level) histogram[static_cast<std::size_t>(level)] = 15;
  const OtsuSplit split = OtsuThreshold(histogram);
  EXPECT_GT(split.Threshold, 40);
  EXPECT_LT(split.Threshold, 220);
  EXPECT_EQ(MidwayThreshold(histogram, split), 130);
  EXPECT_EQ(MidwayThreshold(histogram, OtsuSplit{}), 0) << "no split: every pixel background";
}

TEST(GreyLevels, BackgroundSpreadSeesUnevenLightNotText) {
  constexpr int Width = 120, Height = 60;
  std::vector<std::uint8_t> even(Width * Height, 230), falling(Width * Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Text-like ink on a tenth of the even page, in every tile.
      if ((x + y) % 10 == 0) even[static_cast<std::size_t>(y * Width + x)] = 20;
      // Light falling off by a quarter from left to right.
      falling[static_cast<std::size_t>(y * Width + x)] = static_cast<std::uint8_t>(250 - 62 * x / (Width - 1));
    }
  }
  EXPECT_EQ(BackgroundSpread(even.data(), Width, Height, Width), 0);
  EXPECT_GT(BackgroundSpread(falling.data(), Width, Height, Width), BackgroundSpreadForAdaptive);
}

TEST(PageGeometry, BoxesGoBackToTheFilesPixels) {
  const ComponentBox box{10, 20, 11, 21, 7};
  PageGeometry same{100, 80, 1.0, 0.0, 100, 80};
  const ComponentBox unchanged = ToOriginalBox(same, box);
  EXPECT_EQ(unchanged.MinX, 10);
  EXPECT_EQ(unchanged.MaxY, 21);

  PageGeometry half{200, 160, 0.5, 0.0, 100, 80};
  const ComponentBox scaled = ToOriginalBox(half, box);
  EXPECT_EQ((std::vector<int>{scaled.MinX, scaled.MinY, scaled.MaxX, scaled.MaxY, scaled.OrderKey}),
            (std::vector<int>{20, 40, 23, 43, 7}));

  // The read page was the file's turned clockwise by 90 degrees about the
  // centre (50, 50): the read pixel (80, 50), right of the centre, was the
  // file's pixel (50, 19), above it (pixel centres turn, not corners).
  PageGeometry turned{100, 100, 1.0, 90.0, 100, 100};
  const ComponentBox back = ToOriginalBox(turned, ComponentBox{80, 50, 80, 50, 0});
  EXPECT_TRUE(back.MinX <= 50 && back.MaxX >= 50 && back.MinY <= 19 && back.MaxY >= 19)
      << back.MinX << "," << back.MinY << " " << back.MaxX << "," << back.MaxY;
  EXPECT_LE(back.MaxX - back.MinX, 1);
  EXPECT_LE(back.MaxY - back.MinY, 1);

  // Clipped to the file's page.
  const ComponentBox corner = ToOriginalBox(half, ComponentBox{99, 79, 99, 79, 0});
  EXPECT_EQ(corner.MaxX, 199);
  EXPECT_EQ(corner.MaxY, 159);
}

}  // namespace
