// The accuracy gate of the default reading: the pages docs/accuracy.md
// lists under "Pages the default reading is held to" are read the way
// zerdali-read reads by default (decoding, marks, the page stage scoring
// with the committed model) and none may have more letters wrong than the
// table gives. A model, a stage or a preparation step that reads a letter
// worse fails here; a page better than its figure passes, and the table is
// then brought down by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/DefaultRead.h"
#include "recognition/refined/ModelFile.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path Source = ZERDALI_SOURCE_DIR;

// The capitals of a text, and ~ where the reading refused a mark.
std::string Letters(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || c == '~') out.push_back(c);
  }
  return out;
}

// Letters read wrong, as ~, lost or added: the edit distance.
std::size_t LettersWrong(const std::string& read, const std::string& truth) {
  std::vector<std::size_t> row(truth.size() + 1);
  for (std::size_t j = 0; j <= truth.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= read.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= truth.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (read[i - 1] != truth[j - 1] ? 1u : 0u)});
      diagonal = above;
    }
  }
  return row[truth.size()];
}

struct DocumentedPage {
  std::string Path;  // from the source tree
  std::size_t Letters = 0;
  std::size_t Wrong = 0;
};

std::vector<DocumentedPage> DocumentedPages(const std::string& report) {
  const std::size_t start = report.find("Pages the default reading is held to");
  const std::regex row(R"(\n\| `([^`]+)`[^|]*\| (\d+) \| (\d+) \|)");
  std::vector<DocumentedPage> pages;
  if (start == std::string::npos) return pages;
  const std::string table = report.substr(start, report.find("\n\n", report.find("| page |", start)) - start);
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it) {
    pages.push_back({(*it)[1], std::stoul((*it)[2]), std::stoul((*it)[3])});
  }
  return pages;
}

// The page's own text: STEM.source.txt beside it, or STEM.txt.
std::string TruthOf(const fs::path& page) {
  fs::path truth = page;
  truth.replace_extension(".source.txt");
  if (!fs::exists(truth)) truth.replace_extension("").replace_extension(".txt");
  return Letters(Slurp(truth));
}

TEST(DefaultReadingPages, NoPageHasMoreLettersWrongThanDocumented) {
  const std::vector<DocumentedPage> pages = DocumentedPages(Slurp(Source / "docs" / "accuracy.md"));
  ASSERT_GE(pages.size(), 6u) << "docs/accuracy.md: the table of pages the default reading is held to";
  const LetterModel model = LoadModelFile((Source / "assets" / "model" / "faces.zmodel").string());
  QuietImagingLibrary();
  for (const DocumentedPage& page : pages) {
    SCOPED_TRACE(page.Path);
    const std::string bytes = Slurp(Source / page.Path);
    ASSERT_FALSE(bytes.empty());
    const std::vector<DefaultPageOutcome> read =
        ReadBytesTheDefaultWay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), model);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].Error, "");
    const std::string truth = TruthOf(Source / page.Path);
    EXPECT_EQ(truth.size(), page.Letters) << "the table's letter count";
    EXPECT_LE(LettersWrong(Letters(read[0].Text), truth), page.Wrong) << read[0].Text;
  }
}

}  // namespace
