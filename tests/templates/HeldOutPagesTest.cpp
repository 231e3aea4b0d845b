// The committed templates read the committed held-out pages at least as
// well as docs/accuracy.md says they do. The pages hold renderings at sizes
// and phases the templates were not chosen on; a new template set that
// reads fewer of them, or a change to the read path that moves a letter,
// fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path Source = ZERDALI_SOURCE_DIR;

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n') out.push_back(c);
  }
  return out;
}

void LoadCommittedTemplates() { LoadTemplatesFrom((Source / "assets" / "templates").string()); }

TEST(HeldOutPages, ReadAtLeastTheDocumentedCount) {
  const std::string report = Slurp(Source / "docs" / "accuracy.md");
  std::smatch figure;
  ASSERT_TRUE(std::regex_search(report, figure, std::regex(R"(Held-out pages: (\d+) of (\d+) letters read right)")))
      << "docs/accuracy.md gives no held-out page figure";
  const int documentedRight = std::stoi(figure[1]);
  const int documentedTotal = std::stoi(figure[2]);

  LoadCommittedTemplates();
  int right = 0, total = 0, pages = 0;
  for (const auto& entry : fs::directory_iterator(Source / "tests" / "data" / "heldout")) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++pages;
    Workspace.WorkImage->LoadFromFile(entry.path().string());
    HeadlessProgress progress;
    SegmentWorkImage(progress);
    ClassifyComponents(progress);
    const std::string truth = WithoutSpaces(Slurp(fs::path(entry.path()).replace_extension(".txt")));
    const std::string read = WithoutSpaces(Workspace.ResultText);
    // One component per glyph, in line order: otherwise the letters below
    // would be compared with the wrong glyphs.
    ASSERT_EQ(read.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) right += read[i] == truth[i];
    total += static_cast<int>(truth.size());
  }
  EXPECT_GT(pages, 0);
  EXPECT_EQ(total, documentedTotal);
  EXPECT_GE(right, documentedRight) << "the templates read fewer held-out letters than docs/accuracy.md says";
}

}  // namespace
