// Outputs written as they are made: the sink hands its text on in bounded
// chunks while it is still being written, and hOCR pages written into the
// spool that way are numbered like the pages added whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "reader/Hocr.h"
#include "reader/HocrSpool.h"
#include "reader/OutputSink.h"
#include "reading/PageReading.h"

namespace {

TEST(OutputSink, HandsOnBoundedChunksInOrderWhileWriting) {
  std::vector<std::string> chunks;
  std::string written;
  {
    OutputSink sink([&](std::string_view chunk) { chunks.emplace_back(chunk); });
    for (int piece = 0; piece < 5000; ++piece) {  // 5000 pieces of 1 to 97 bytes
      const std::string text(static_cast<std::size_t>(1 + piece % 97), static_cast<char>('a' + piece % 26));
      sink << text;
      written += text;
    }
    // Written whole, it would still be waiting here.
    EXPECT_GE(chunks.size(), 2u);
    for (const std::string& chunk : chunks) EXPECT_LT(chunk.size(), (std::size_t{1} << 16) + 97);
  }
  std::string joined;
  for (const std::string& chunk : chunks) joined += chunk;
  EXPECT_EQ(joined, written);  // the rest handed on at the end, nothing twice
}

TEST(OutputSink, KeptTextIsTheWholeOutput) {
  std::string text = "before:";
  {
    OutputSink sink(text);
    sink << "one" << std::string(100000, 'x') << "two";
  }
  EXPECT_EQ(text, "before:one" + std::string(100000, 'x') + "two");
}

TEST(HocrSpool, PagesWrittenInPlaceAndAddedWholeNumberedInOrder) {
  PageReading page;
  page.Width = 20;
  page.Height = 10;
  HocrSpool spool;
  // A page written as it is read takes the spool's next number itself.
  {
    OutputSink sink([&](std::string_view chunk) { spool.Append(chunk); });
    WriteHocrPage(sink, "a.png", 0, page, 0, {}, spool.Pages());
  }
  spool.PageAppended();
  // A worker's pages come whole, numbered by their file; the spool renumbers them.
  ASSERT_TRUE(spool.Add(HocrPage("b.tif", 7, page, 1) + HocrPage("b.tif", 7, page, 2)));
  {
    OutputSink sink([&](std::string_view chunk) { spool.Append(chunk); });
    WriteHocrPage(sink, "c.png", 8, page, 0, {}, spool.Pages());
  }
  spool.PageAppended();
  EXPECT_FALSE(spool.Failed());
  EXPECT_EQ(spool.Pages(), 4u);
  std::string document;
  spool.Replay([&](std::string_view chunk) { document += chunk; });
  std::string expected = HocrPage("a.png", 0, page) + HocrPage("b.tif", 7, page, 1) + HocrPage("b.tif", 7, page, 2) +
                         HocrPage("c.png", 8, page);
  NumberHocrPages(expected, 0);
  EXPECT_EQ(document, expected);
  EXPECT_NE(document.find("id=\"page_9\" title=\"image &quot;c.png&quot;; bbox 0 0 20 10; ppageno 3\""), std::string::npos);
}

}  // namespace
