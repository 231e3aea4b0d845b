// The classifier on hand-filled workspaces: the space rule's thresholds,
// the nearest template with its tie and "no winner" rules, the progress
// calls, and what an error leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/Recognition.h"
#include "tests/recognition/Drawing.h"

namespace {

using ::testing::ElementsAre;

// Keeps the window's range rule and the order of every call.
class RecordingProgress final : public ReadProgress {
 public:
  void SetMin(int value) override {
    range.SetMin(value);
    calls.push_back("min " + std::to_string(value));
  }
  void SetMax(int value) override {
    range.SetMax(value);
    calls.push_back("max " + std::to_string(value));
  }
  void SetPosition(int value) override { calls.push_back("position " + std::to_string(value)); }
  void ShowRowCounter(std::string_view) override {}

  ProgressRange range;
  std::vector<std::string> calls;
};

class Classifier : public ::testing::Test {
 protected:
  void SetUp() override {
    Workspace.WorkImage = std::make_unique<TBitmap>();
    SetAllTemplates(0.0f);
  }

  // A white page with each box filled black, the boxes as components 1..n.
  static void SetPage(int width, int height, const std::vector<ComponentBox>& boxes, int averageWidth) {
    Workspace.WorkImage->SetSize(width, height);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const ComponentBox& box = boxes[i];
      for (int y = box.MinY; y <= box.MaxY; ++y)
        for (int x = box.MinX; x <= box.MaxX; ++x) Workspace.WorkImage->SetPixel(x, y, 0);
      Workspace.BoxTable[i + 1] = box;
    }
    Workspace.LabelCount = static_cast<std::int32_t>(boxes.size()) + 1;
    Workspace.AverageWidth = averageWidth;
  }

  // Every template's phi1 = value, phi2..phi7 = 0.
  static void SetAllTemplates(float value) {
    for (LetterTemplate& entry : Workspace.TemplateTable) {
      entry.Features = HuFeatures{};
      entry.Features[1] = value;
    }
  }

  static std::string Classify() {
    RecordingProgress progress;
    ClassifyComponents(progress);
    return Workspace.ResultText;
  }
};

TEST_F(Classifier, SpaceWhenTheGapIsNegativeOrWiderThanHalfTheAverageWidth) {
  struct Case {
    int averageWidth;
    int gap;  // MinX of the second mark - MaxX of the first
    const char* expected;
  };
  const Case cases[] = {
      {7, 4, "A A"}, {7, 3, "AA"},   // odd width: the threshold 3.5 lies between two gaps
      {8, 4, "AA"},  {8, 5, "A A"},  // even width: exactly half is no space
      {0, 0, "AA"},  {2, 1, "AA"},   // shared and adjacent columns
      {7, -1, "A A"}, {7, -9, "A A"},  // a new line or overlapping boxes: one space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("average width " + std::to_string(c.averageWidth) + ", gap " + std::to_string(c.gap));
    SetPage(30, 5, {{10, 1, 10, 1, 0}, {10 + c.gap, 3, 10 + c.gap, 3, 0}}, c.averageWidth);
    EXPECT_EQ(Classify(), c.expected);
  }
}

TEST_F(Classifier, NearestTemplateWinsAndTiesGoToTheLowerIndex) {
  struct Case {
    const char* name;
    float others;                               // phi1 of every other template
    std::vector<std::pair<int, float>> phi1;    // template index, phi1
    const char* expected;
  };
  // The mark is a 2 x 2 block: phi1 = 0.125, phi2..phi7 = 0.
  const Case cases[] = {
      {"exact match", 1.0f, {{9, 0.125f}}, "J"},
      {"two exact matches", 1.0f, {{11, 0.125f}, {7, 0.125f}}, "H"},
      {"equal distance 0.25 from both sides", 1.0f, {{4, 0.375f}, {2, -0.125f}}, "C"},
      {"the higher index is nearer", 1.0f, {{3, 0.13f}, {20, 0.126f}}, "U"},
      {"every distance at least 10^10: the first component gets A", 1e15f, {}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPage(6, 6, {{2, 2, 3, 3, 0}}, 1);
    SetAllTemplates(c.others);
    for (const auto& [index, phi1] : c.phi1) Workspace.TemplateTable[static_cast<std::size_t>(index)].Features[1] = phi1;
    EXPECT_EQ(Classify(), c.expected);
  }
}

TEST_F(Classifier, ComponentWithoutWinnerInheritsThePreviousLetter) {
  // Component 1 is one pixel (all invariants 0); component 2 a line of 1999
  // pixels with phi1 about 166.6 and phi2 about 27750. Template M (12) has
  // phi2 = -69999984640: component 1 lies about 9999997800 from it, just
  // under 10^10, component 2 about 27750 / 7 further, just over. Every other
  // template is 10^15 / 7 away from both.
  SetPage(2000, 4, {{5, 3, 5, 3, 0}, {0, 1, 1998, 1, 0}}, 10);
  SetAllTemplates(1e15f);
  Workspace.TemplateTable[12].Features = HuFeatures{};
  Workspace.TemplateTable[12].Features[2] = -69999984640.0f;
  EXPECT_EQ(Classify(), "M M");  // the second M is inherited, not found

  // The same line alone: no winner and nothing to inherit from this run.
  Workspace.BoxTable[1] = Workspace.BoxTable[2];
  Workspace.LabelCount = 2;
  EXPECT_EQ(Classify(), "A");
}

class FeatureLog final : public ComponentFeaturesObserver {
 public:
  void ComponentFeaturesComputed(std::int32_t k, const HuFeatures& features) override {
    seen.push_back(std::to_string(k) + ": " + std::to_string(features[1]));
  }
  std::vector<std::string> seen;
};

TEST_F(Classifier, ProgressRangeThenOnePositionPerComponent) {
  SetPage(20, 6, {{1, 1, 2, 2, 0}, {5, 1, 5, 1, 0}, {9, 1, 10, 2, 0}}, 1);
  RecordingProgress progress;
  FeatureLog log;
  ClassifyComponents(progress, &log);
  EXPECT_THAT(progress.calls,
              ElementsAre("min 1", "max 3", "position 0", "position 1", "position 2", "position 3"));
  EXPECT_THAT(log.seen, ElementsAre("1: 0.125000", "2: 0.000000", "3: 0.125000"));
  EXPECT_EQ(Workspace.ResultText, "A A A");
}

TEST_F(Classifier, SingleComponentEmptiesTheOldTextAndGivesOneLetter) {
  Workspace.ResultText = "OLD TEXT";
  SetPage(6, 6, {{2, 2, 3, 3, 0}}, 1);
  SetAllTemplates(1.0f);
  Workspace.TemplateTable[25].Features[1] = 0.125f;
  RecordingProgress progress;
  ClassifyComponents(progress);
  EXPECT_EQ(Workspace.ResultText, "Z");
  EXPECT_THAT(progress.calls, ElementsAre("min 1", "max 1", "position 0", "position 1"));
  EXPECT_EQ(progress.range.Max(), 1);
}

TEST_F(Classifier, ErrorsLeaveTheTextAssembledSoFar) {
  struct Case {
    const char* name;
    std::int32_t labelCount;
    const char* message;
    const char* text;
  };
  const Case cases[] = {
      // No component: the range is refused before the text is touched.
      {"no component", 1, "TProgressBar property out of range", "OLD"},
      // Component 2's box holds no ink: its centroid is 0/0.
      {"a component without ink", 3, "Invalid floating point operation", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPage(20, 6, {{1, 1, 2, 2, 0}}, 1);
    Workspace.BoxTable[2] = {8, 1, 9, 2, 0};  // white
    Workspace.LabelCount = c.labelCount;
    Workspace.ResultText = "OLD";
    try {
      Classify();
      FAIL() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_EQ(Workspace.ResultText, c.text);
  }
}

}  // namespace
