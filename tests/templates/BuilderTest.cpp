// The builder on a small family (a few sizes, short search) so that it runs
// in seconds: the same font gives the same template files byte for byte,
// and every chosen bitmap is a rendering of its own letter that the split
// rule lets the search see. Skips when the font is not installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Bitmap.h"
#include "platform/BmpWriter.h"
#include "tools/templates/Builder.h"

namespace {

const std::string Font = ZERDALI_BUILDER_FONT;

FamilyConfig SmallFamily() {
  FamilyConfig family;
  family.Sizes = {20, 22, 24, 26, 28};
  family.HeldOutSizes = {24};
  family.PoolExtraSizes = {30};
  family.PoolEmbolden64 = {-8, 8};
  return family;
}

SearchOptions ShortSearch() {
  SearchOptions options;
  options.MaxSweeps = 3;
  options.PrototypeEpochs = 20;
  options.PrototypeSteepness = {0.0, 4.0};
  options.LocalSearchRounds = 3;
  options.PairCount = 2;
  return options;
}

bool FontInstalled() { return !Font.empty() && std::filesystem::exists(Font); }

// One build shared by the tests of the suite; the determinism test makes a
// second one of its own.
class Builder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (FontInstalled()) shared_ = new BuiltTemplates(BuildTemplates(Font, SmallFamily(), ShortSearch()));
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    if (!FontInstalled()) GTEST_SKIP() << "Liberation Sans Regular is not installed";
  }
  static const BuiltTemplates* shared_;
};

const BuiltTemplates* Builder::shared_ = nullptr;

TEST_F(Builder, SameFontSameTemplateFiles) {
  const BuiltTemplates again = BuildTemplates(Font, SmallFamily(), ShortSearch());
  const auto a = EncodeTemplates(*shared_), b = EncodeTemplates(again);
  for (std::size_t l = 0; l < 26; ++l) EXPECT_EQ(a[l], b[l]) << static_cast<char>('A' + l);
}

TEST_F(Builder, ChosenBitmapsAreTrainingRenderingsOfTheirOwnLetter) {
  const FamilyConfig family = SmallFamily();
  const BuiltTemplates& built = *shared_;
  EXPECT_GT(built.Search.Accuracy, 0.5);  // a start from the class means alone reads most
  for (std::size_t l = 0; l < 26; ++l) {
    const RenderRequest& source = built.Sources[l];
    SCOPED_TRACE(Describe(source));
    EXPECT_EQ(source.Letter, static_cast<int>(l));
    EXPECT_FALSE(IsHeldOutSize(family, source.PixelsPerEm));
    EXPECT_FALSE(IsHeldOutPhase(source.PhaseX8) || IsHeldOutPhase(source.PhaseY8));
  }
  // The files: one canvas, black glyph on white, as the reader loads them.
  const auto files = EncodeTemplates(built);
  for (std::size_t l = 0; l < 26; ++l) {
    TBitmap image;
    image.LoadFromBytes(files[l].data(), files[l].size());
    ASSERT_EQ(image.Width(), built.CanvasWidth);
    ASSERT_EQ(image.Height(), built.CanvasHeight);
    int ink = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        const std::uint32_t colour = image.Pixel(x, y);
        ASSERT_TRUE(colour == 0 || colour == 0x00FFFFFFu);
        ink += colour == 0;
      }
    }
    EXPECT_GT(ink, 0) << static_cast<char>('A' + l);
  }
}

TEST(HeldOutPageFile, OneBitBmpDecodesToTheSamePixels) {
  // 37 wide: a row of 5 bytes padded to 8, and a last byte half used.
  const int width = 37, height = 3;
  std::vector<std::uint32_t> pixels(width * height, 0x00FFFFFFu);
  for (int i = 0; i < width * height; i += 7) pixels[static_cast<std::size_t>(i)] = 0;
  pixels.back() = 0;
  const std::vector<std::uint8_t> bytes = EncodeBmp1(width, height, pixels);
  TBitmap image;
  image.LoadFromBytes(bytes.data(), bytes.size());
  ASSERT_EQ(image.Width(), width);
  ASSERT_EQ(image.Height(), height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) EXPECT_EQ(image.Pixel(x, y), pixels[static_cast<std::size_t>(y * width + x)]);
  }
  EXPECT_THROW(EncodeBmp1(1, 1, {0x00808080u}), std::invalid_argument);
}

}  // namespace
