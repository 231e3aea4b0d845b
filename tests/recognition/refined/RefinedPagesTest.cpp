// The committed model reads the committed held-out pages of three faces
// (a bold sans, a serif, a monospaced face; sizes and phases it was not
// built on) through the program's read path at least as well as
// docs/accuracy.md says. A model or a read path that moves a letter the
// wrong way fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "recognition/refined/MarkScoring.h"
#include "recognition/refined/ModelFile.h"
#include "recognition/refined/RefinedClassifier.h"
#include "segmentation/Segmentation.h"

namespace fs = std::filesystem;

namespace {

const fs::path Source = ZERDALI_SOURCE_DIR;

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') out.push_back(c);
  }
  return out;
}

// "Nimbus Mono PS" -> "nimbus-mono-ps", as the builder names the pages.
std::string Slug(const std::string& name) {
  std::string slug;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') slug.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) slug.push_back(c);
    else if (!slug.empty() && slug.back() != '-') slug.push_back('-');
  }
  return slug;
}

// The documented wrong letters of page STEM-SIZE, or -1 when the report
// has no such cell.
int DocumentedWrong(const std::string& report, const std::string& stem) {
  const std::regex row(R"(\| ([^|]+) \|((?: \d+ px: \d+ of \d+ \([0-9.]+ %\);)+) \|)");
  const std::regex cell(R"((\d+) px: (\d+) of)");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string cells = (*it)[2];
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c) {
      if (Slug((*it)[1]) + "-" + (*c)[1].str() == stem) return std::stoi((*c)[2]);
    }
  }
  return -1;
}

TEST(RefinedPagesTest, ReadAtLeastAsWellAsDocumented) {
  const std::string report = Slurp(Source / "docs" / "accuracy.md");
  const LetterModel model = LoadModelFile((Source / "assets" / "model" / "faces.zmodel").string());
  LoadTemplatesFrom((Source / "assets" / "templates").string());  // creates the work image
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(Source / "tests" / "data" / "refined")) {
    if (entry.path().extension() != ".bmp") continue;
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    ++pages;
    const int documented = DocumentedWrong(report, stem);
    ASSERT_GE(documented, 0) << "docs/accuracy.md gives no figure for this page";
    Workspace.WorkImage->LoadFromFile(entry.path().string());
    HeadlessProgress progress;
    SegmentWorkImage(progress);
    ClassifyComponentsRefined(model, progress);
    const std::string truth = Letters(Slurp(fs::path(entry.path()).replace_extension(".txt")));
    const std::string read = Letters(Workspace.ResultText);
    ASSERT_EQ(read.size(), truth.size()) << "one component per glyph";
    int wrong = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) wrong += read[i] != truth[i];
    EXPECT_LE(wrong, documented);
  }
  EXPECT_EQ(pages, 3);
}

// What the page stage asks of a mark's pixels among the capitals: each
// letter of a held-out page is its own letter with a high confidence; a
// speck, an empty mark and two letters taken as one are no capital letter.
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
