// The model builder on a small family: the same face gives the same model
// file byte for byte, whatever the number of threads, and what it writes
// reads back and reads its own training drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "recognition/refined/ModelFile.h"
#include "recognition/refined/RefinedClassifier.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/ModelAssembly.h"

namespace {

const std::string Font = ZERDALI_BUILDER_FONT;

// Two training sizes and one held-out size: seconds, not minutes.
FamilyConfig SmallFamily() {
  FamilyConfig family;
  family.Sizes = {24, 28, 40};
  family.HeldOutSizes = {28};
  return family;
}

std::vector<std::uint8_t> BuildBytes(int threads) {
  const FaceDrawings face = DrawFace(Font, 0, SmallFamily(), threads, nullptr);
  RefinedModel base;
  base.Faces = {face.Name};
  std::vector<StoredPoint> points;
  for (const LabelledInvariants& drawing : face.Training) points.push_back(drawing.Point);
  return SerializeModel(AssembleModel(base, points, {face}, 0.05f, 0, false).Model);
}

TEST(ModelBuilderTest, SameFaceSameBytesOnAnyThreadCount) {
  if (Font.empty()) GTEST_SKIP() << "the builder's font is not installed";
  const std::vector<std::uint8_t> one = BuildBytes(1);
  EXPECT_EQ(one, BuildBytes(1));
  EXPECT_EQ(one, BuildBytes(3));

  const RefinedModel model = ParseModel(one, "built");
  EXPECT_EQ(model.Faces, std::vector<std::string>{"Liberation Sans"});
  // Thinning keeps at least one drawing per letter, and every kept drawing
  // reads as its own letter.
  const PointIndex index(model);
  int wrong = 0;
  for (const StoredPoint& point : model.Points) {
    HuFeatures features{};
    std::copy(point.Phi.begin(), point.Phi.end(), features.begin() + 1);
    wrong += ChooseLetter(index, features, 1).Letter != point.Letter;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ModelBuilderTest, AddingAFaceKeepsEveryDrawingOfTheModel) {
  if (Font.empty()) GTEST_SKIP() << "the builder's font is not installed";
  const RefinedModel base = ParseModel(BuildBytes(1), "base");
  FamilyConfig other = SmallFamily();
  other.Sizes = {32, 28};  // another size: new drawings
  const FaceDrawings face = DrawFace(Font, 0, other, 1, nullptr);
  std::vector<StoredPoint> points = base.Points;
  for (const LabelledInvariants& drawing : face.Training) points.push_back(drawing.Point);
  const RefinedModel added = AssembleModel(base, points, {face}, 0.05f, 0, true).Model;
  ASSERT_GT(added.Points.size(), base.Points.size());
  EXPECT_TRUE(std::equal(base.Points.begin(), base.Points.end(), added.Points.begin()));
  EXPECT_EQ(added.Scale, base.Scale);
  EXPECT_EQ(added.Neighbours, base.Neighbours);
}

TEST(ModelBuilderTest, TrainingTakesFourPhasesAndNoHeldOutSize) {
  const FamilyConfig family = SmallFamily();
  for (const RenderRequest& request : ModelTrainingRequests(family)) {
    EXPECT_NE(request.PixelsPerEm, 28);
    EXPECT_EQ(request.PhaseX8, request.PhaseY8);
    EXPECT_EQ(request.PhaseX8 % 2, 0);
  }
}

}  // namespace
