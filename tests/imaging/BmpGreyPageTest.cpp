// A BMP read row by row into its grey page gives the default reading the
// same page as the window's bitmap did: the same ink, report and geometry
// for every kind of page and black-and-white step, and the same refusals.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Colour.h"
#include "core/Workspace.h"
#include "imaging/PageLoad.h"
#include "tests/platform/BmpTestWriter.h"

namespace {

// Whether the prepared page has ink at (x, y): its ink page, or WorkImage.
bool InkAt(const PreparedPage& page, int x, int y) {
  if (page.Ink) return GET_DATA_BIT(pixGetData(page.Ink.get()) + static_cast<std::size_t>(y) * pixGetWpl(page.Ink.get()), x) != 0;
  return !IsWhite(Workspace.WorkImage->Row(y)[x]);
}

struct Ink {
  int Width = 0, Height = 0;
  std::vector<bool> Bits;
  std::string Method;
  int Threshold = 0;
  double Turned = 0;
  bool operator==(const Ink&) const = default;
};

Ink Prepared(const std::string& file, bool greyBmp, const PageOptions& options) {
  const PreparedPage page = PageFile(file, false, greyBmp).Load(0, options);
  Ink ink{page.Geometry.ReadWidth, page.Geometry.ReadHeight, {}, page.BlackAndWhite.Method,
          page.BlackAndWhite.Threshold, page.Geometry.TurnedDegrees};
  for (int y = 0; y < ink.Height; ++y) {
    for (int x = 0; x < ink.Width; ++x) ink.Bits.push_back(InkAt(page, x, y));
  }
  return ink;
}

std::string Refusal(const std::string& file, bool greyBmp, const PageOptions& options) {
  try {
    PageFile(file, false, greyBmp).Load(0, options);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "read";
}

TEST(BmpGreyPage, SamePageAsTheWindowsBitmap) {
  // A colour page: a light gradient with darker strokes across it.
  const std::string colour = testing::TempDir() + "/colour-" + std::to_string(::getpid()) + ".bmp";
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool stroke = (x / 6) % 4 == 1 && y > 10 && y < 70;
      const auto light = static_cast<std::uint32_t>(200 + (x + y) % 56);
      pixels.push_back(stroke ? 0x00203040u + static_cast<std::uint32_t>(x % 16) : light | (light - 20) << 8 | (light - 40) << 16);
    }
  }
  WriteFile(colour, WriteBmp(TestImage{120, 80, pixels}, BmpOptions{}));
  // The same rows stored top down: each row goes to its place either way.
  const std::string topDown = testing::TempDir() + "/top-down-" + std::to_string(::getpid()) + ".bmp";
  BmpOptions downwards;
  downwards.TopDown = true;
  WriteFile(topDown, WriteBmp(TestImage{120, 80, pixels}, downwards));
  // Black-and-white rows above colour ones: the pure rows take their own
  // road to grey, and the page is still not pure.
  const std::string mixed = testing::TempDir() + "/mixed-" + std::to_string(::getpid()) + ".bmp";
  std::vector<std::uint32_t> mixedPixels = pixels;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool stroke = (x / 6) % 4 == 1 && y > 10;
      mixedPixels[static_cast<std::size_t>(y) * 120 + static_cast<std::size_t>(x)] = stroke ? BlackColour : WhiteColour;
    }
  }
  WriteFile(mixed, WriteBmp(TestImage{120, 80, mixedPixels}, BmpOptions{}));
  const std::string source = ZERDALI_SOURCE_DIR;
  // Pure black and white (1-bit and 24-bit) pages, the colour one and the mixed one.
  const std::string pages[] = {source + "/samples/word.bmp", source + "/samples/paragraph.bmp",
                               source + "/tests/data/heldout/heldout-28.bmp",
                               source + "/tests/data/refined/liberation-serif-56.bmp", source + "/bench/pages/dense.bmp",
                               colour, topDown, mixed};
  int compared = 0;
  for (const std::string& name : pages) {
    for (const char* step : {"auto", "otsu", "120"}) {
      for (const bool invert : {false, true}) {
        SCOPED_TRACE(name + " " + step + (invert ? " inverted" : ""));
        PageOptions options;
        options.InkPage = true;
        ASSERT_EQ(ApplyPageOption(options, "--binarize", step), "");
        if (invert) {
          ASSERT_EQ(ApplyPageOption(options, "--invert", nullptr), "");
        }
        const std::string bitmap = Refusal(name, false, options);
        ASSERT_EQ(Refusal(name, true, options), bitmap);
        if (bitmap != "read") continue;  // a dark page, say: refused alike
        EXPECT_EQ(Prepared(name, true, options), Prepared(name, false, options));
        ++compared;
      }
    }
  }
  EXPECT_GE(compared, 20);  // most pages read each way
  std::remove(colour.c_str());
  std::remove(mixed.c_str());
  std::remove(topDown.c_str());
}

TEST(BmpGreyPage, ADamagedFileIsRefusedInTheDecodersWords) {
  std::ifstream in(std::string(ZERDALI_SOURCE_DIR) + "/samples/paragraph.bmp", std::ios::binary);
  const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = testing::TempDir() + "/cut.bmp";
  std::ofstream(cut, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
  PageOptions options;
  options.InkPage = true;
  const std::string bitmap = Refusal(cut, false, options);
  EXPECT_NE(bitmap, "read");
  EXPECT_EQ(Refusal(cut, true, options), bitmap);
  std::remove(cut.c_str());
}

}  // namespace
