// The searchable PDF's text, where the reading cannot reach yet: words with
// PDF's string delimiters and characters beyond ASCII, written by the
// reader's own writer and read back by pdftotext, the consumer a user has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "reader/PdfTextLayer.h"
#include "reader/SearchablePdf.h"

namespace {

TEST(WinAnsiText, KeepsWhatHelveticaHoldsAndSaysWhatItLacks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"ASCII", "ZERDALI 1.", "ZERDALI 1."},
      {"Latin-1 letters", "\xC3\x87" "A\xC3\x9C", "\xC7" "A\xDC"},  // ÇAÜ
      {"beyond Latin-1 but in WinAnsi", "\xE2\x82\xAC\xE2\x80\x9C", "\x80\x93"},  // € “
      {"Turkish letters WinAnsi lacks", "\xC4\x9F\xC4\xB1\xC4\xB0\xC5\x9E", "giIS"},  // ğıİŞ
      {"other scripts", "\xD0\x96\xF0\x9F\x8D\x91", "??"},
      {"not UTF-8", "a\xFFz\xC3", "a?z?"},
      {"control characters", "a\tb", "a?b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WinAnsiText(c.utf8), c.expected);
  }
}

std::string OutputOf(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

TEST(SearchablePdf, PdftotextGivesBackEveryWordAsWritten) {
  ASSERT_FALSE(OutputOf("command -v pdftotext").empty() || OutputOf("command -v qpdf").empty())
      << "pdftotext and qpdf: scripts/install-deps test installs them";
  PdfPicture picture;
  picture.Width = 600;
  picture.Height = 100;
  picture.Dpi = 300;
  picture.Data.assign(600 * 100, '\xff');  // raw white rows
  // Two lines, words with ( ) \ and letters beyond ASCII.
  const std::vector<PdfWord> words = {
      {10, 10, 110, 40, "(A)", false},      {130, 10, 250, 40, "B\\C", false},
      {270, 10, 420, 40, "\xC3\x87" "A\xC4\x9E", false}, {440, 10, 590, 40, "\xE2\x82\xAC" "5", true},
      {10, 60, 200, 90, "\xC4\xB0\xC5\x9E", false},   {220, 60, 400, 90, "X\xD0\x96Y", true},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("zerdali-searchable-pdf-" + std::to_string(::getpid()) + ".pdf");
  SearchablePdf document(path.string());
  document.AddParts(PdfPagePart(picture, words) + PdfPagePart(picture, {}));
  document.Finish();
  EXPECT_EQ(document.Pages(), 2u);
  EXPECT_NE(OutputOf("qpdf --check '" + path.string() + "' 2>&1").find("No syntax or stream encoding errors"),
            std::string::npos);
  // pdftotext's UTF-8: ÇAG and €5, then IS and X?Y on the second line;
  // each page ends in a form feed.
  EXPECT_EQ(OutputOf("pdftotext '" + path.string() + "' -"),
            "(A) B\\C \xC3\x87" "AG \xE2\x82\xAC" "5\nIS X?Y\n\n\f\f");
  std::filesystem::remove(path);
}

TEST(SearchablePdf, RefusesPartsItDidNotMake) {
  const std::filesystem::path never =
      std::filesystem::temp_directory_path() / ("zerdali-never-written-" + std::to_string(::getpid()) + ".pdf");
  SearchablePdf document(never.string());
  EXPECT_THROW(document.AddParts("not a page part"), std::runtime_error);
  PdfPicture picture;
  picture.Width = picture.Height = 1;
  picture.Dpi = 72;
  picture.Data = "x";
  const std::string part = PdfPagePart(picture, {});
  EXPECT_THROW(document.AddParts(part.substr(0, part.size() - 1)), std::runtime_error);
  document.Finish();
  EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
