// Hu invariants of component and template windows: the worked examples bit
// for bit, what counts as ink, the empty window, and a cross-check against
// plain double-precision sums (a different route to the same values).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/HuMoments.h"
#include "recognition/Recognition.h"
#include "tests/recognition/Drawing.h"

namespace {

using Phi = std::array<float, 7>;

float TwoTo(int exponent) { return std::ldexp(1.0f, exponent); }

const std::vector<std::string> LShape = {"#.", "#.", "##"};
const Phi LShapePhi = {7.0f / 32, 25.0f / 1024, 45.0f / 8192, 5.0f / 8192, 21 * TwoTo(-26), 7 * TwoTo(-18),
                       -9 * TwoTo(-23)};

Phi ComponentPhi(std::unique_ptr<TBitmap> image, const ComponentBox& box) {
  Workspace.WorkImage = std::move(image);
  Workspace.BoxTable[1] = box;
  Workspace.LabelCount = 2;
  ComputeComponentFeatures(1);
  Phi phi;
  for (int slot = 1; slot <= 7; ++slot) phi[slot - 1] = Workspace.CurrentFeatures[slot];
  return phi;
}

TEST(HuMoments, WorkedExamplesBitForBit) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::string> rows;
    int left, top;
    ComponentBox box;
    Phi expected;
  };
  Phi mirrored = LShapePhi;
  mirrored[6] = 9 * TwoTo(-23);
  const Case cases[] = {
      {"one foreground position in a larger window", 8, 6, {"#"}, 3, 2, {2, 1, 5, 4, 0}, {}},
      {"full 2 x 2 window", 2, 2, {"##", "##"}, 0, 0, {0, 0, 1, 1, 0}, {0.125f, 0, 0, 0, 0, 0, 0}},
      {"L shape", 2, 3, LShape, 0, 0, {0, 0, 1, 2, 0}, LShapePhi},
      {"its mirror flips phi7", 2, 3, {".#", ".#", "##"}, 0, 0, {0, 0, 1, 2, 0}, mirrored},
      {"moved to columns 100-101, rows 50-52", 110, 60, LShape, 100, 50, {100, 50, 101, 52, 0}, LShapePhi},
      {"grey ink counts", 2, 3, {"g.", "g.", "gg"}, 0, 0, {0, 0, 1, 2, 0}, LShapePhi},
      {"any colour but white counts", 2, 3, {"r.", "g.", "#r"}, 0, 0, {0, 0, 1, 2, 0}, LShapePhi},
      // The foot continues into a neighbour's box: its pixel inside this
      // box counts, the ones beyond MaxX do not.
      {"neighbour's ink inside the box", 5, 3, {"#....", "#....", "####."}, 0, 0, {0, 0, 1, 2, 0}, LShapePhi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Phi phi = ComponentPhi(Draw(c.width, c.height, c.rows, c.left, c.top), c.box);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(Bits(phi[k]), Bits(c.expected[k])) << "phi" << k + 1 << " = " << phi[k];
    }
  }
}

TEST(HuMoments, WindowWithoutInkFailsAndWritesNoSlot) {
  Workspace.CurrentFeatures.fill(42.0f);
  try {
    ComponentPhi(Draw(6, 6, {"#"}, 0, 0), {2, 2, 5, 5, 0});
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Invalid floating point operation");
  }
  for (float slot : Workspace.CurrentFeatures) EXPECT_EQ(slot, 42.0f);
}

// Template 0 is 30 x 40 and sets the window for every template.
class TemplateWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Workspace.TemplateWidth = 30;
    Workspace.TemplateHeight = 40;
    for (LetterTemplate& entry : Workspace.TemplateTable) {
      entry.Bitmap = Draw(30, 40, {"###", "#.#", "###"}, 10, 10);
      entry.Features = HuFeatures{};
    }
  }
  void TearDown() override {
    for (LetterTemplate& entry : Workspace.TemplateTable) entry.Bitmap.reset();
  }
  static std::unique_ptr<TBitmap> WithColumns25To29Black(int width, int height) {
    auto image = std::make_unique<TBitmap>();
    image->SetSize(width, height);
    for (int y = 0; y < 40; ++y) {
      for (int x = 25; x < 30; ++x) image->SetPixel(x, y, 0);
    }
    return image;
  }
};

TEST_F(TemplateWindow, SmallerTemplateIsInkBeyondItsEdgeLargerIsCutToTheWindow) {
  auto& table = Workspace.TemplateTable;
  table[5].Bitmap = Draw(25, 40, {});                        // white, 5 columns short
  table[6].Bitmap = WithColumns25To29Black(30, 40);          // the same ink, drawn
  table[7].Bitmap = WithColumns25To29Black(50, 60);          // larger ...
  table[7].Bitmap->SetPixel(35, 5, 0);                       // ... with ink outside
  table[7].Bitmap->SetPixel(10, 45, 0);                      //     the window
  ComputeTemplateFeatures();
  for (int slot = 1; slot <= 7; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Bits(table[5].Features[slot]), Bits(table[6].Features[slot]));
    EXPECT_EQ(Bits(table[7].Features[slot]), Bits(table[6].Features[slot]));
  }
  // A 5 x 40 block: mu20 = 40 * 10 = 400, mu02 = 5 * 40 (40^2 - 1) / 12 = 26650,
  // n = 200, so phi1 = (400 + 26650) / 200^2 = 0.67625.
  EXPECT_FLOAT_EQ(table[5].Features[1], 0.67625f);
}

TEST_F(TemplateWindow, AllWhiteTemplateStopsTheLoop) {
  Workspace.TemplateTable[3].Bitmap = Draw(30, 40, {});
  try {
    ComputeTemplateFeatures();
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Invalid floating point operation");
  }
  for (int i = 0; i < TemplateCount; ++i) {
    SCOPED_TRACE(i);
    const float phi1 = Workspace.TemplateTable[static_cast<std::size_t>(i)].Features[1];
    if (i < 3) EXPECT_GT(phi1, 0.0f);
    else EXPECT_EQ(phi1, 0.0f);
  }
}

// Hu's invariants in their textbook form, from double sums over the pixels
// with the exact centroid: no rounding between steps, another association.
std::array<double, 7> ReferencePhi(const TBitmap& image) {
  double n = 0, sx = 0, sy = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.Pixel(x, y) != 0x00FFFFFFu) n += 1, sx += x, sy += y;
  const double cx = sx / n, cy = sy / n;
  double mu[4][4] = {};
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.Pixel(x, y) != 0x00FFFFFFu)
        for (int p = 0; p <= 3; ++p)
          for (int q = 0; p + q <= 3; ++q) mu[p][q] += std::pow(x - cx, p) * std::pow(y - cy, q);
  auto eta = [&](int p, int q) { return mu[p][q] / std::pow(n, 1.0 + (p + q) / 2.0); };
  const double e20 = eta(2, 0), e02 = eta(0, 2), e11 = eta(1, 1);
  const double e30 = eta(3, 0), e21 = eta(2, 1), e12 = eta(1, 2), e03 = eta(0, 3);
  const double a = e30 + e12, b = e21 + e03;
  return {e20 + e02,
          std::pow(e20 - e02, 2) + 4 * e11 * e11,
          std::pow(e30 - 3 * e12, 2) + std::pow(3 * e21 - e03, 2),
          a * a + b * b,
          (e30 - 3 * e12) * a * (a * a - 3 * b * b) + (3 * e21 - e03) * b * (3 * a * a - b * b),
          (e20 - e02) * (a * a - b * b) + 4 * e11 * a * b,
          (3 * e21 - e03) * a * (a * a - 3 * b * b) - (e30 - 3 * e12) * b * (3 * a * a - b * b)};
}

// Glyph-like shapes, asymmetric so that phi5..phi7 are not all zero.
const std::vector<std::vector<std::string>> Glyphs = {
    {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "##...."},
    {"#####.", "##..##", "##..##", "#####.", "##.##.", "##..##", "##...#", "##...#"},
    {"..##....", ".####...", "##..##..", "##...##.", "########", "##....##", "##.....#", "#......#"},
    {"....##", "...##.", "..##..", ".##...", "######", "...##.", "...##.", "....##"},
};

TEST(HuMoments, AgreesWithPlainDoubleSums) {
  for (std::size_t g = 0; g < Glyphs.size(); ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    const auto& rows = Glyphs[g];
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    auto image = Draw(width, height, rows);
    const std::array<double, 7> reference = ReferencePhi(*image);
    const Phi phi = ComponentPhi(std::move(image), {0, 0, width - 1, height - 1, 0});
    for (int k = 0; k < 7; ++k) {
      // Float rounding at each step, magnified where phi6 and phi7 cancel,
      // stays far below this; a wrong term or sign does not.
      EXPECT_NEAR(phi[k], reference[k], 1e-4 * std::abs(reference[k]) + 1e-12) << "phi" << k + 1;
    }
  }
}

TEST(HuMoments, GlyphMovedInsideALargerImageKeepsItsInvariants) {
  for (std::size_t g = 0; g < Glyphs.size(); ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    const auto& rows = Glyphs[g];
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    const Phi home = ComponentPhi(Draw(width, height, rows), {0, 0, width - 1, height - 1, 0});
    const Phi moved = ComponentPhi(Draw(400, 300, rows, 311, 157),
                                   {311, 157, 311 + width - 1, 157 + height - 1, 0});
    // Only the float centroid's rounding differs (up to 1.5e-5 px at x = 311),
    // which moves the small third-order terms of an 8-pixel glyph by a few
    // parts in 10^4; a moment taken about the wrong origin moves them by far more.
    for (int k = 0; k < 7; ++k) {
      EXPECT_NEAR(moved[k], home[k], 1e-3 * std::abs(home[k]) + 1e-12) << "phi" << k + 1;
    }
  }
}

}  // namespace
