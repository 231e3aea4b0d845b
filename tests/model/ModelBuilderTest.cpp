// The model builder on a small family: the same face gives the same model
// file byte for byte whatever the number of threads, a face added later
// gives the same file as a first build that had it, and the model reads
// its faces' held-out drawings.
#include <gtest/gtest.h>

#include <string>

#include "recognition/refined/ModelFile.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/HeldOutFigures.h"
#include "tools/model/ModelAssembly.h"
#include "tools/model/StrokeWidth.h"

namespace {

const std::string Font = ZERDALI_BUILDER_FONT;
const std::string BoldFont = ZERDALI_BUILDER_BOLD_FONT;

// Three training sizes and one held-out size: seconds, not minutes.
FamilyConfig SmallFamily() {
  FamilyConfig family;
  family.Sizes = {24, 36, 40, 48};
  family.HeldOutSizes = {36};
  return family;
}

FaceDrawings Draw(const std::string& font, int threads) { return DrawFace(font, 0, SmallFamily(), 6, threads, nullptr); }

TEST(ModelBuilderTest, SameFaceSameBytesOnAnyThreadCount) {
  if (Font.empty()) GTEST_SKIP() << "the builder's font is not installed";
  const FaceDrawings one = Draw(Font, 1);
  const std::vector<std::uint8_t> bytes = SerializeModel(AssembleModel(EmptyModel(6), {one}).Model);
  EXPECT_EQ(bytes, SerializeModel(AssembleModel(EmptyModel(6), {Draw(Font, 3)}).Model));
  const LetterModel model = ParseModel(bytes, "built");
  EXPECT_EQ(model.Faces, std::vector<std::string>{"Liberation Sans"});
  // Every class drawn at every context as it is, bolder and thinner.
  EXPECT_GT(one.TrainingCount, 2u * ClassCount * static_cast<unsigned>(ModelTrainingContexts(SmallFamily()).size() / 3));
}

TEST(ModelBuilderTest, AFaceAddedLaterGivesTheSameFileAsAFirstBuildWithIt) {
  if (Font.empty() || BoldFont.empty()) GTEST_SKIP() << "the builder's fonts are not installed";
  const FaceDrawings regular = Draw(Font, 2);
  const FaceDrawings bold = Draw(BoldFont, 2);
  const LetterModel both = AssembleModel(EmptyModel(6), {regular, bold}).Model;
  const LetterModel first = ParseModel(SerializeModel(AssembleModel(EmptyModel(6), {regular}).Model), "first");
  const AssembledModel added = AssembleModel(first, {bold});
  EXPECT_EQ(SerializeModel(added.Model), SerializeModel(both));

  // Both faces' held-out drawings, as drawn, read right.
  for (const auto& [name, figures] : AssembleModel(EmptyModel(6), {regular, bold}).Figures) {
    SCOPED_TRACE(name);
    EXPECT_GE(figures.Overall.Balanced(), 0.99);
  }
}

TEST(ModelBuilderTest, TrainingTakesFourPhasesThreeWeightsAndNoHeldOutSize) {
  int bolder = 0, thinner = 0;
  for (const RenderRequest& request : ModelTrainingContexts(SmallFamily())) {
    EXPECT_NE(request.PixelsPerEm, 36);
    EXPECT_EQ(request.PhaseX8, request.PhaseY8);
    EXPECT_EQ(request.PhaseX8 % 2, 0);
    bolder += request.Embolden64 == StrokeStep64;
    thinner += request.Embolden64 == -StrokeStep64;
  }
  EXPECT_GT(bolder, 0);
  EXPECT_EQ(bolder, thinner);
}

TEST(StrokeWidthTest, TheNarrowerMedianRun) {
  GlyphBitmap bar{3, 10, std::vector<std::uint8_t>(30, 1)};
  EXPECT_EQ(StrokeWidth(bar), 3);
  // An L of 1 px strokes: every run along rows and columns but the two
  // long ones is a single pixel.
  GlyphBitmap ell{4, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}};
  EXPECT_EQ(StrokeWidth(ell), 1);
  EXPECT_EQ(StrokeWidth(GlyphBitmap{}), 0);
}

}  // namespace
