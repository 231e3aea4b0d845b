// The batch reader's pure pieces, where a whole run would hide a fault:
// XML and JSON text of outside names, JSON floats, clashing page files, the reading-order line recovered from a
// key, the confidence scale, the picture's file name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ExtendedMath.h"
#include "reader/Annotation.h"
#include "reading/Confidence.h"
#include "reader/Hocr.h"
#include "reader/Json.h"
#include "reader/OutputFiles.h"
#include "reading/PageReading.h"

namespace {

// Replacement goes byte by byte: each byte that is not part of a well-formed UTF-8 sequence
// becomes its own U+FFFD, so a bad three-byte form gives three marks, not one. Tab and newline are
// replaced too, like NUL and DEL.
TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotCarry) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"markup", "a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&#39;e"},
      {"controls", std::string("t\tn\nnul") + '\0' + "del\x7F", "t" + fffd + "n" + fffd + "nul" + fffd + "del" + fffd},
      {"UTF-8 of every length", "\x41\xC3\xA7\xE2\x82\xAC\xF0\x9F\x8D\x91", "\x41\xC3\xA7\xE2\x82\xAC\xF0\x9F\x8D\x91"},
      {"stray continuation", "a\x80z", "a" + fffd + "z"},
      {"overlong slash", "\xC0\xAF", fffd + fffd},
      {"overlong three bytes", "\xE0\x80\xAF", fffd + fffd + fffd},
      {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"cut short at the end", "ok\xE2\x82", "ok" + fffd + fffd},
      {"latin-1 byte", "caf\xE9!", "caf" + fffd + "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlText(c.text), c.expected);
  }
}

// The classifier's key, as the reading order computes it, for every width a
// page may have, every line and the extreme centres: the line comes back.
TEST(ReadingLine, RecoversTheLineOfEveryKey) {
  for (int width = 1; width <= 2000; ++width) {
    for (int line = 0; line < 2000; line += 7) {
      for (const int cx : {0, width / 2, width - 1}) {
        const auto key = static_cast<std::int32_t>(Extended{1.5} * (width * line) + cx);
        ASSERT_EQ(ReadingLine(key, width), line) << "width " << width << " cx " << cx;
      }
    }
  }
}

TEST(ConfidenceFromDistance, HundredAtZeroHalfAtTheScaleNothingForNonsense) {
  EXPECT_EQ(ConfidenceFromDistance(0.0f), 100.0);
  EXPECT_NEAR(ConfidenceFromDistance(static_cast<float>(DistanceAtHalfConfidence)), 50.0, 1e-5);  // a float 0.001
  EXPECT_GT(ConfidenceFromDistance(1e-4f), ConfidenceFromDistance(1e-3f));
  EXPECT_LT(ConfidenceFromDistance(1e10f), 1e-6);
  // NaN fails every ordered comparison, so a check for negative distances alone would let it
  // through.
  for (const float nonsense : {-1.0f, NAN, INFINITY}) EXPECT_EQ(ConfidenceFromDistance(nonsense), 0.0) << nonsense;
}

// Only the last extension is dropped, so a.b.bmp keeps its a.b, and a folder given with a trailing
// slash gets no second one.
TEST(AnnotationFileName, BaseNameWithoutExtensionAndStdinByName) {
  EXPECT_EQ(AnnotationFileName("out", "samples/word.bmp"), "out/word.annotated.png");
  EXPECT_EQ(AnnotationFileName("out/", "a.b.bmp"), "out/a.b.annotated.png");
  EXPECT_EQ(AnnotationFileName("out", "/abs/noext"), "out/noext.annotated.png");
  EXPECT_EQ(AnnotationFileName("out", "-"), "out/stdin.annotated.png");
}

TEST(JsonText, StringsAreUtf8AndFloatsAlwaysReadAsFloats) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
  EXPECT_EQ(JsonString("caf\xE9 \xC3\xA7 \xF0\x9F\x8D\x91 \xED\xA0\x80"),
            "\"caf" + fffd + " \xC3\xA7 \xF0\x9F\x8D\x91 " + fffd + fffd + fffd + "\"");
  // A whole number gains ".0" unless it has an exponent, so that a parser does not take it for an
  // integer. Nine significant digits are enough to tell any two floats apart, which is why 1e-5f
  // shows as 9.99999975e-06. JSON has no NaN or infinity, hence null.
  const std::pair<float, const char*> floats[] = {
      {0.0f, "0.0"}, {1.0f, "1.0"}, {-3.0f, "-3.0"}, {0.25f, "0.25"}, {1e10f, "1e+10"},
      {123456792.0f, "123456792.0"}, {1e-5f, "9.99999975e-06"}, {NAN, "null"}, {INFINITY, "null"}};
  for (const auto& [value, text] : floats) EXPECT_EQ(JsonFloat(value), text) << value;
}

TEST(PageFiles, NamedAfterTheFileAndClashesFound) {
  EXPECT_EQ(PageFileName("out", "scans/p1.bmp", ".hocr"), "out/p1.hocr");
  EXPECT_EQ(PageFileName("out", "-", ".txt"), "out/stdin.txt");
  EXPECT_EQ(PageFileName("out", "scans/multi.tif[12]", ".annotated.png"), "out/multi-12.annotated.png");
  EXPECT_EQ(PageFileName("out", "odd[x].bmp", ".txt"), "out/odd[x].txt");
  // Each entry gives the index of the earlier, different input whose page files would have the
  // same name, or -1. The second a/p.bmp repeats the very same path and is no clash, nor is a
  // second "-"; stdin.bmp clashes with the "-" at index 5.
  EXPECT_EQ(EarlierSameName({"a/p.bmp", "b/p.bmp", "q.bmp", "a/p.bmp", "p.BMP", "-", "-", "stdin.bmp"}),
            (std::vector<long>{-1, 0, -1, -1, 0, -1, -1, 5}));  // p.BMP: also p.hocr
}

}  // namespace
