// The k-d tree must find exactly what a look at every point finds, ties
// included; the vote and the confidence follow from that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "recognition/refined/PointIndex.h"
#include "recognition/refined/RefinedClassifier.h"

namespace {

HuFeatures Features(const std::array<float, 7>& phi) {
  HuFeatures features{};
  std::copy(phi.begin(), phi.end(), features.begin() + 1);
  return features;
}

// Invariants of realistic sizes and signs: phi1 ~ 0.3 .. phi7 ~ +-1e-9.
std::array<float, 7> RandomPhi(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.1f, 1.0f);
  std::bernoulli_distribution negative(0.3);
  std::array<float, 7> phi{};
  for (std::size_t d = 0; d < 7; ++d) {
    phi[d] = unit(random) * std::pow(10.0f, -static_cast<float>(d + 1) * 1.3f);
    if (d >= 4 && negative(random)) phi[d] = -phi[d];
  }
  return phi;
}

TEST(PointIndexTest, FindsWhatAFullScanFinds) {
  std::mt19937 random(7);
  RefinedModel model;
  model.Scale = {0.2f, 0.5f, 0.7f, 0.8f, 6.0f, 4.0f, 6.0f};
  for (int i = 0; i < 3000; ++i) model.Points.push_back(StoredPoint{RandomPhi(random), static_cast<std::uint8_t>(i % 26)});
  // Duplicates under two letters: the lower letter must come first.
  model.Points.push_back(StoredPoint{model.Points[10].Phi, 3});
  model.Points.push_back(StoredPoint{model.Points[10].Phi, 1});
  const PointIndex index(model);

  std::vector<ScaledPoint> scaled;
  for (const StoredPoint& point : model.Points) scaled.push_back(ScalePoint(Features(point.Phi), model.Scale));
  for (int q = 0; q < 300; ++q) {
    const HuFeatures query = q == 0 ? Features(model.Points[10].Phi) : Features(RandomPhi(random));
    const ScaledPoint at = ScalePoint(query, model.Scale);
    std::vector<std::pair<long double, int>> all;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
      long double squared = 0;
      for (std::size_t d = 0; d < 7; ++d) {
        const long double diff = static_cast<long double>(at[d]) - scaled[i][d];
        squared += diff * diff;
      }
      all.emplace_back(squared, model.Points[i].Letter);
    }
    std::sort(all.begin(), all.end());
    Neighbour found[5];
    ASSERT_EQ(index.Nearest(at, 5, found), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(found[i].Letter, all[static_cast<std::size_t>(i)].second) << "query " << q << " rank " << i;
      EXPECT_FLOAT_EQ(found[i].Distance, static_cast<float>(std::sqrt(all[static_cast<std::size_t>(i)].first)));
    }
  }
}

TEST(PointIndexTest, TiesGoToTheLowerLetterInTheNearestAndInTheVote) {
  RefinedModel model;
  const std::array<float, 7> here{0.3f, 0.01f, 1e-3f, 1e-4f, 1e-8f, 1e-6f, 1e-8f};
  std::array<float, 7> near = here, far = here;
  near[0] = 0.31f;
  far[0] = 0.5f;
  model.Points = {{here, 7}, {here, 4}, {far, 9}, {far, 9}, {near, 9}};
  PointIndex index(model);
  EXPECT_EQ(ChooseLetter(index, Features(here), 1).Letter, 4);
  EXPECT_EQ(ChooseLetter(index, Features(here), 1).Distance, 0.0f);
  // The 4 and the 7 weigh alike and outweigh three 9s further off; the
  // tie between them goes to the lower letter.
  EXPECT_EQ(ChooseLetter(index, Features(here), 5).Letter, 4);
  // Three 9s nearer than the single 4 and 7 carry the vote.
  EXPECT_EQ(ChooseLetter(index, Features(far), 5).Letter, 9);
}

TEST(RefinedConfidenceTest, HalfAtTheModelsDistance) {
  EXPECT_DOUBLE_EQ(RefinedConfidence(0.0f, 0.5f), 100.0);
  EXPECT_DOUBLE_EQ(RefinedConfidence(0.5f, 0.5f), 50.0);
  EXPECT_DOUBLE_EQ(RefinedConfidence(1.5f, 0.5f), 25.0);
  EXPECT_DOUBLE_EQ(RefinedConfidence(std::nanf(""), 0.5f), 0.0);
}

TEST(TransformInvariantTest, LogScaleWithSignAndAFixedZero) {
  EXPECT_FLOAT_EQ(TransformInvariant(0.01f), 2.0f);
  EXPECT_FLOAT_EQ(TransformInvariant(-0.001f), -3.0f);
  EXPECT_EQ(TransformInvariant(0.0f), ZeroInvariantValue);
  EXPECT_EQ(TransformInvariant(INFINITY), ZeroInvariantValue);
}

}  // namespace
