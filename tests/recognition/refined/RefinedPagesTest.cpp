// What the committed model makes of single marks of a held-out page. The
// pages themselves are read the default way, against the figures of
// docs/accuracy.md, by tests/reader/DefaultReadingPagesTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "recognition/refined/MarkScoring.h"
#include "recognition/refined/ModelFile.h"
#include "recognition/refined/RefinedClassifier.h"
#include "segmentation/Segmentation.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path Source = ZERDALI_SOURCE_DIR;

std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') out.push_back(c);
  }
  return out;
}

// What the page stage asks of a mark's pixels: each letter of a held-out
// page is its own letter with a high confidence; a speck, an empty mark
// and two letters taken as one are no capital letter.
TEST(MarkScoreTest, LettersSpecksAndJoinedMarks) {
  const LetterModel model = LoadModelFile((Source / "assets" / "model" / "faces.zmodel").string());
  LoadTemplatesFrom((Source / "assets" / "templates").string());
  const fs::path page = Source / "tests" / "data" / "refined" / "liberation-serif-56.bmp";
  Workspace.WorkImage->LoadFromFile(page.string());
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  const std::string truth = Letters(Slurp(fs::path(page).replace_extension(".txt")));
  ASSERT_EQ(static_cast<std::size_t>(Workspace.LabelCount - 1), truth.size());
  MarkPixels mark;
  for (std::int32_t k = 1; k < Workspace.LabelCount; ++k) {
    ComponentPixels(k, mark);
    const MarkScore score = ScoreMark(model, mark, LineLevels{}, CharacterSet::Capitals);
    EXPECT_EQ('A' + score.Class, truth[static_cast<std::size_t>(k - 1)]) << "component " << k;
    EXPECT_FALSE(score.Rejected) << "component " << k;
    EXPECT_GE(score.Confidence, 90.0) << "component " << k;
  }

  // Components 1 and 2 (A and B, side by side on the first line) in one box.
  const ComponentBox a = Workspace.BoxTable[1], b = Workspace.BoxTable[2];
  ComponentBox both{std::min(a.MinX, b.MinX), std::min(a.MinY, b.MinY), std::max(a.MaxX, b.MaxX),
                    std::max(a.MaxY, b.MaxY), 0};
  Workspace.BoxTable[1] = both;
  ComponentPixels(1, mark);
  const MarkScore joined = ScoreMark(model, mark, LineLevels{}, CharacterSet::Capitals);
  EXPECT_TRUE(joined.Rejected);
  Workspace.BoxTable[1] = a;
  ComponentPixels(1, mark);
  EXPECT_LT(joined.Score, ScoreMark(model, mark, LineLevels{}, CharacterSet::Capitals).Score);

  const MarkScore speck = ScoreMark(model, MarkPixels{1, 1, {1}}, LineLevels{}, CharacterSet::Capitals);
  EXPECT_TRUE(speck.Rejected);
  EXPECT_TRUE(ScoreMark(model, MarkPixels{5, 5, std::vector<std::uint8_t>(25, 1)}, LineLevels{}, CharacterSet::Capitals).Rejected);
  const MarkScore empty = ScoreMark(model, MarkPixels{3, 2, std::vector<std::uint8_t>(6, 0)}, LineLevels{}, CharacterSet::Capitals);
  EXPECT_TRUE(empty.Rejected);
  EXPECT_LT(empty.Score, speck.Score);
}

}  // namespace
