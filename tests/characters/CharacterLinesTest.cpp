// Short lines of every kind (addresses, dates, amounts, part numbers, a
// sentence in mixed case, an italic line) drawn by the project's renderer in
// faces of the model and read by the page stage with the model that comes
// with the program: each reads exactly as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout/PageLayout.h"
#include "reader/Hocr.h"
#include "reading/RefinedPageRead.h"
#include "platform/Bitmap.h"
#include "recognition/refined/MarkScoring.h"
#include "recognition/refined/ModelFile.h"
#include "segmentation/InkRuns.h"
#include "tools/render/MonoFont.h"

namespace {

namespace fs = std::filesystem;

const fs::path FontRoot = ZERDALI_FONT_ROOT;

// One line of text at pixelsPerEm, 1 bit per pixel, on a page with room
// around it.
TBitmap DrawLine(const MonoFont& font, const std::string& text, int pixelsPerEm) {
  const int margin = pixelsPerEm;
  int width = 2 * margin;
  for (const char c : text) width += font.Render(c).Advance;
  Canvas canvas(width, 3 * pixelsPerEm);
  int pen = margin;
  for (const char c : text) {
    const MonoGlyph glyph = font.Render(c);
    if (!glyph.Ink.empty()) DrawGlyph(canvas, glyph, pen, 2 * pixelsPerEm);
    pen += glyph.Advance;
  }
  TBitmap page;
  page.SetSize(canvas.Width, canvas.Height);
  for (int y = 0; y < canvas.Height; ++y) {
    for (int x = 0; x < canvas.Width; ++x) {
      page.SetPixel(x, y, canvas.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.Width) + static_cast<std::size_t>(x)]);
    }
  }
  return page;
}

PageLayout LayOut(const LetterModel& model, const TBitmap& page, CharacterSet set = CharacterSet::Every) {
  const LineMarkScorer score = [&model, set](const MarkPixels& pixels, const LineLevels& line) {
    return ScoreMark(model, pixels, line, set);
  };
  return LayOutPage(LabelInkRuns(page), score, set);
}

std::string Read(const LetterModel& model, const TBitmap& page, CharacterSet set = CharacterSet::Every) {
  return LayoutText(LayOut(model, page, set), false);
}

class CharacterLines : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    model_ = new LetterModel(LoadModelFile((fs::path(ZERDALI_SOURCE_DIR) / "assets" / "model" / "faces.zmodel").string()));
  }
  static void TearDownTestSuite() { delete model_; }
  static LetterModel* model_;
};
LetterModel* CharacterLines::model_ = nullptr;

TEST_F(CharacterLines, ReadAsWritten) {
  const std::vector<std::string> faces = {"truetype/liberation/LiberationSans-Regular.ttf",
                                          "truetype/dejavu/DejaVuSerif.ttf"};
  const std::vector<std::string> lines = {
      "221B Baker Street, London NW1 6XE",
      "Invoice 1187 / Date 12.03.2026",
      "Total: $1,425.50 (20% off)",
      "Part no. AX-4471/B #12",
      "The quick brown fox jumps over a lazy dog.",
      "Call 555-0199 now; ask for Rose!",
      "The \"Rose and Crown\" opens at noon; don't wait.",
      "a = b + c * 2 [x_1] <y> @home (90%)",
  };
  for (const std::string& face : faces) {
    if (!fs::exists(FontRoot / face)) GTEST_SKIP() << face << " is not installed";
    for (const int size : {32, 48}) {
      const MonoFont font((FontRoot / face).string(), size);
      for (const std::string& line : lines) {
        SCOPED_TRACE(face + " " + std::to_string(size) + " px: " + line);
        EXPECT_EQ(Read(*model_, DrawLine(font, line, size)), line);
      }
    }
  }
}

TEST_F(CharacterLines, AnItalicLine) {
  const fs::path face = FontRoot / "truetype/liberation/LiberationSerif-Italic.ttf";
  if (!fs::exists(face)) GTEST_SKIP() << face << " is not installed";
  const MonoFont font(face.string(), 48);
  const std::string line = "Shipped on 4 May, order 7730.";
  EXPECT_EQ(Read(*model_, DrawLine(font, line, 48)), line);
}

TEST_F(CharacterLines, CapitalsAloneReadTheCapitals) {
  const fs::path face = FontRoot / "truetype/liberation/LiberationSans-Regular.ttf";
  if (!fs::exists(face)) GTEST_SKIP() << face << " is not installed";
  const MonoFont font(face.string(), 48);
  EXPECT_EQ(Read(*model_, DrawLine(font, "ILL WIND OVER OSLO", 48)), "ILL WIND OVER OSLO");
  EXPECT_EQ(Read(*model_, DrawLine(font, "ILL WIND OVER OSLO", 48), CharacterSet::Capitals), "ILL WIND OVER OSLO");
  // A capital-only reading refuses what is no capital.
  EXPECT_EQ(Read(*model_, DrawLine(font, "ROOM 42", 48), CharacterSet::Capitals), "ROOM ~~");
}

// A word of bars and rings alone says nothing of its case: a line of
// capitals gives it; digits beside it stay digits.
TEST_F(CharacterLines, BarWordsTakeTheCaseOfTheirLine) {
  const std::vector<std::string> faces = {"truetype/liberation/LiberationSans-Regular.ttf",
                                          "truetype/dejavu/DejaVuSans.ttf"};
  const std::vector<std::string> lines = {
      "VOLUME III, CHAPTER 14",
      "PART II OF IV",
      "ACT III: 10 MEN",
  };
  for (const std::string& face : faces) {
    if (!fs::exists(FontRoot / face)) GTEST_SKIP() << face << " is not installed";
    for (const int size : {32, 48}) {
      const MonoFont font((FontRoot / face).string(), size);
      for (const std::string& line : lines) {
        SCOPED_TRACE(face + " " + std::to_string(size) + " px: " + line);
        EXPECT_EQ(Read(*model_, DrawLine(font, line, size)), line);
      }
    }
  }
}

// Characters XML gives a meaning (< > & and quotes) are written as
// entities in hOCR, each mark's span holding its own.
TEST_F(CharacterLines, MarkupCharactersAreEscapedInHocr) {
  const fs::path face = FontRoot / "truetype/liberation/LiberationSans-Regular.ttf";
  if (!fs::exists(face)) GTEST_SKIP() << face << " is not installed";
  const MonoFont font(face.string(), 48);
  const TBitmap page = DrawLine(font, "Keep it if a < b & c > d, then stop.", 48);
  RefinedPageRead read;
  read.Width = page.Width();
  read.Height = page.Height();
  read.Layout = LayOut(*model_, page);
  ASSERT_EQ(LayoutText(read.Layout, false), "Keep it if a < b & c > d, then stop.");
  const std::string hocr = HocrPage("line.bmp", 0, RefinedPageReading(read));
  for (const char* entity : {"\">&lt;</span>", "\">&amp;</span>", "\">&gt;</span>"}) {
    EXPECT_NE(hocr.find(entity), std::string::npos) << entity;
  }
  EXPECT_EQ(hocr.find("\"><</span>"), std::string::npos);
}

}  // namespace
