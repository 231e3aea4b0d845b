// The window's refined read is the reading room's default reading: on the
// sample and bench pages, and on a grey page the room makes black and
// white, the window shows what zerdali-read --one-line prints for the same
// BMP, and the page it draws stays the page it loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TestSeams.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ReadingChoice.h"
#include "ui/Unit1.h"

namespace {

const std::filesystem::path SourceDir = ZERDALI_SOURCE_DIR;
const std::filesystem::path Reader = std::filesystem::path(ZERDALI_BINARY_DIR) / "reader" / "zerdali-read";

// The window started with --reading refined and the project's model; the
// exact reading chosen again at the end.
class RefinedWindow {
 public:
  RefinedWindow() {
    const std::string model = (SourceDir / "assets" / "model" / "faces.zmodel").string();
    std::vector<std::string> words{"zerdali", "--reading", "refined", "--model", model};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    refused_ = ChooseReading(static_cast<int>(argv.size()), argv.data());
  }
  ~RefinedWindow() {
    std::string name = "zerdali";
    char* argv[] = {name.data()};
    ChooseReading(1, argv);
  }
  const std::string& Refused() const noexcept { return refused_; }

 private:
  std::string refused_;
};

// What zerdali-read --one-line prints for page, without its line break.
std::string ReaderOneLine(const std::filesystem::path& page) {
  const std::string command = "'" + Reader.string() + "' --one-line '" + page.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return "zerdali-read failed: " + out;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), sizeof(std::uint32_t) * static_cast<std::size_t>(a.Width())) != 0) return false;
  }
  return true;
}

// samples/word.bmp in two greys, which the room's black-and-white step
// takes apart again.
void WriteGreyWord(const std::string& fileName) {
  TBitmap page;
  page.LoadFromFile((SourceDir / "samples" / "word.bmp").string());
  TBitmap grey = Filled(page.Width(), page.Height(), 0x00E0E0E0);
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      if (page.Row(y)[x] != 0x00FFFFFF) grey.SetPixel(x, y, 0x00303030);
    }
  }
  WriteBmp(fileName, grey);
}

TEST(RefinedRead, TheWindowShowsTheReadersOneLineText) {
  const RefinedWindow refined;
  ASSERT_EQ(refined.Refused(), "");
  TempDir folder;
  WriteGreyWord(folder.File("grey-word.bmp"));
  std::vector<std::filesystem::path> pages{folder.File("grey-word.bmp")};
  for (const char* name : {"word.bmp", "paragraph.bmp", "full-page.bmp"}) pages.push_back(SourceDir / "samples" / name);
  for (const char* name : {"alphabet72.bmp", "dense.bmp", "large.bmp", "para48.bmp", "para72.bmp", "para96.bmp"}) {
    pages.push_back(SourceDir / "bench" / "pages" / name);
  }

  MainFormUnderTest form(SourceDir / "assets" / "templates");
  for (const std::filesystem::path& page : pages) {
    SCOPED_TRACE(page.filename().string());
    const std::string expected = ReaderOneLine(page);
    ASSERT_FALSE(expected.empty());
    ModalScript script;
    script.Confirm(page.string());
    Click(*Form1->Button2);
    const TBitmap loaded = *Workspace.WorkImage;
    Click(*Form1->Button1);
    EXPECT_EQ(Describe(script.Boxes()), std::vector<std::string>{"box " + Application->Title() + "|none|" + expected});
    EXPECT_EQ((*Form1->Memo1->Lines)[Form1->Memo1->Lines->Count() - 1], expected);
    EXPECT_TRUE(SamePixels(*Workspace.WorkImage, loaded));
  }
}

}  // namespace
