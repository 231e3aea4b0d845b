// Headers judged before any decoder runs, and the names of formats the
// reader does not read: built byte by byte here, so each case shows the
// field it is about.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ImageHeaders.h"
#include "imaging/UnreadFormats.h"
#include "platform/Exception.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies by the string's length, so zero bytes inside it survive. A plain literal converted to
// std::string stops at its first zero, which is why cases that hold zeros pass an explicit length.
Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An empty result means the call threw nothing. Anything other than an Exception passes through
// and fails the test that called it.
std::string ErrorOf(auto&& call) {
  try {
    call();
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}

TEST(UnreadFormats, NameWhatTheFileIs) {
  struct Case {
    std::string Head;
    std::string Message;
  };
  // The ftyp literals are split after \x1c because a hex escape takes every hex digit that
  // follows, and the f of ftyp is one.
  const std::vector<Case> cases = {
      {"%!PS-Adobe-3.0 EPSF-3.0\n", "not an image file (PostScript)"},
      {std::string("\xc5\xd0\xd3\xc6\x20\0\0\0", 8), "not an image file (PostScript)"},
      {"P7\nWIDTH 2\n", "a format the reader does not read (PAM)"},
      {"PF\n2 2\n-1.0\n", "a format the reader does not read (PFM)"},
      {std::string("\0\0\0\x1c" "ftypheic", 12), "a format the reader does not read (HEIF)"},
      {std::string("\0\0\0\x1c" "ftypavif", 12), "a format the reader does not read (AVIF)"},
      {"<!-- drawn by hand -->\n<svg width=\"2\"/>", "not an image file (SVG)"},
      {"HELLO\r\n\tWORLD", "not an image file (text)"},
      {std::string("\0\1\2\3", 4), "not an image file the reader knows"},
      {std::string("P4", 2), "not an image file (text)"},  // too short to be a page at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    const Bytes head = Of(c.Head);
    EXPECT_EQ(UnreadFileMessage(head.data(), head.size()), c.Message);
  }
}

// Sizes are written low byte first, so 300 becomes 0x2c, 0x01. The frame's left and top are zero,
// so its right and bottom edges are also its width and height.
Bytes Gif(int screenWidth, int screenHeight, int frameRight, int frameBottom) {
  Bytes gif = Of("GIF89a");
  for (const int value : {screenWidth, screenHeight}) gif.insert(gif.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
  // The flag 0x80 announces a table of two colours, so six colour bytes follow the background and
  // aspect bytes and must be stepped over to reach the first block.
  gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff});  // two-colour global table
  gif.insert(gif.end(), {0x21, 0xf9, 4, 0, 0, 0, 0, 0});             // an extension first
  gif.insert(gif.end(), {0x2c, 0, 0, 0, 0});
  for (const int value : {frameRight, frameBottom}) gif.insert(gif.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
  gif.insert(gif.end(), {0, 2, 2, 0x4c, 0x01, 0});  // LZW size, one sub-block, end
  return gif;
}

TEST(ImageHeaders, GifFrameIsFoundAndSizedWithoutDecoding) {
  Bytes gif = Gif(40, 30, 50, 20);
  // Taken before the second frame is added, so the end reported must be that of the first frame,
  // not of the data.
  const std::size_t firstFrameEnd = gif.size();
  gif.insert(gif.end(), {0x2c, 0, 0});  // a second frame, cut short: never looked at
  std::size_t end = 0;
  const DeclaredPage page = GifFirstFrame(gif.data(), gif.size(), end);
  EXPECT_EQ(page.Width, 50);  // the frame reaches past the screen
  EXPECT_EQ(page.Height, 30);
  EXPECT_EQ(end, firstFrameEnd);

  // Drops the terminator and one data byte: the sub-block still declares two bytes but only one is
  // left.
  const Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(firstFrameEnd - 2));
  EXPECT_EQ(ErrorOf([&] { GifFirstFrame(cut.data(), cut.size(), end); }), "truncated gif image");
  Bytes noImage = Of("GIF89a");
  // A complete file, 1 x 1 with no colour table, whose trailer comes where a frame would:
  // unreadable rather than truncated.
  noImage.insert(noImage.end(), {1, 0, 1, 0, 0, 0, 0, 0x3b});
  EXPECT_EQ(ErrorOf([&] { GifFirstFrame(noImage.data(), noImage.size(), end); }), "not a readable gif image");
}

// Height comes before width, both high byte first. Segment lengths count their own two bytes: the
// APP0's 4 covers two more, the frame's 11 covers nine.
Bytes JpegWithFrame(std::uint8_t marker, int width, int height) {
  Bytes jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F'};  // SOI, a short APP0
  jpeg.insert(jpeg.end(), {0xff, marker, 0, 11, 8, std::uint8_t(height >> 8), std::uint8_t(height),
                           std::uint8_t(width >> 8), std::uint8_t(width), 1, 1, 0x11, 0});
  return jpeg;
}

TEST(ImageHeaders, JpegFrameAndTheLeastBytesItsBlocksTake) {
  const Bytes progressive = JpegWithFrame(0xc2, 10000, 10000);
  const JpegFrame frame = JpegFrameHeader(progressive.data(), progressive.size());
  EXPECT_EQ(frame.Page.Width, 10000);
  EXPECT_EQ(frame.Page.Height, 10000);
  EXPECT_FALSE(frame.Arithmetic);
  // 1250 x 1250 blocks, at least a bit each: 195,313 bytes.
  EXPECT_FALSE(JpegCanHold(frame, 704));
  // 195,312 bytes are 1,562,496 bits, four short of the 1,562,500 blocks.
  EXPECT_FALSE(JpegCanHold(frame, 195312));
  EXPECT_TRUE(JpegCanHold(frame, 195313));

  // Arithmetic coding can spend less than a bit on a block, so the bound that refused 704 bytes
  // above does not apply.
  const Bytes arithmetic = JpegWithFrame(0xc9, 10000, 10000);
  EXPECT_TRUE(JpegCanHold(JpegFrameHeader(arithmetic.data(), arithmetic.size()), 704));
  // Ten bytes end just after the frame's marker, before its length.
  const Bytes cut(progressive.begin(), progressive.begin() + 10);
  EXPECT_EQ(ErrorOf([&] { JpegFrameHeader(cut.data(), cut.size()); }), "truncated jpeg image");

  // The end marker counts after the frame only; stuffed FF 00 is data.
  Bytes withEnd = JpegWithFrame(0xc0, 8, 8);
  // The FF D9 is the payload of a segment of length 4, so only a reader that steps by segment
  // lengths passes over it.
  withEnd.insert(withEnd.begin() + 2, {0xff, 0xe1, 0, 4, 0xff, 0xd9});  // a thumbnail's end, before the frame
  const JpegFrame small = JpegFrameHeader(withEnd.data(), withEnd.size());
  // Appending leaves the frame's offset unchanged but may reallocate, so data() is asked for again
  // in each call below.
  withEnd.insert(withEnd.end(), {0xff, 0xda, 0, 2, 0x12, 0xff, 0x00, 0x34});
  EXPECT_FALSE(JpegHasEnd(withEnd.data(), withEnd.size(), small));
  withEnd.insert(withEnd.end(), {0xff, 0xd9, 0, 0});  // trailing bytes after the end are allowed
  EXPECT_TRUE(JpegHasEnd(withEnd.data(), withEnd.size(), small));
}

// The stream stops after the four size fields, although its segment declares 41 bytes: the size
// must be readable from these 24 alone.
Bytes Codestream(std::uint32_t xsiz, std::uint32_t ysiz, std::uint32_t xosiz, std::uint32_t yosiz) {
  Bytes stream = {0xff, 0x4f, 0xff, 0x51, 0, 41, 0, 0};
  for (const std::uint32_t value : {xsiz, ysiz, xosiz, yosiz}) {
    stream.insert(stream.end(), {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                                 std::uint8_t(value)});
  }
  return stream;
}

TEST(ImageHeaders, Jpeg2000SizeFromTheCodestreamOrItsBox) {
  const Bytes bare = Codestream(30010, 20000, 10, 0);
  const DeclaredPage page = Jpeg2000Header(bare.data(), bare.size());
  // The image offset is taken off the grid's extent: 30010 - 10.
  EXPECT_EQ(page.Width, 30000);
  EXPECT_EQ(page.Height, 20000);

  Bytes boxed = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a, 0, 0, 0, 12, 'f', 't', 'y', 'p', 'j', 'p', '2', ' '};
  const Bytes stream = Codestream(640, 480, 0, 0);
  // A box length includes its own eight-byte header: 8 + 24 = 32, which fits the one byte written
  // here.
  boxed.insert(boxed.end(), {0, 0, 0, std::uint8_t(8 + stream.size()), 'j', 'p', '2', 'c'});
  boxed.insert(boxed.end(), stream.begin(), stream.end());
  const DeclaredPage boxedPage = Jpeg2000Header(boxed.data(), boxed.size());
  EXPECT_EQ(boxedPage.Width, 640);
  EXPECT_EQ(boxedPage.Height, 480);

  // Keeps the two leading boxes of 12 bytes each, whole, and nothing after them.
  const Bytes noCodestream(boxed.begin(), boxed.begin() + 24);
  EXPECT_EQ(ErrorOf([&] { Jpeg2000Header(noCodestream.data(), noCodestream.size()); }), "truncated jpeg2000 image");
  const Bytes empty = Codestream(10, 10, 10, 0);  // offset at the edge: no pixel
  EXPECT_EQ(ErrorOf([&] { Jpeg2000Header(empty.data(), empty.size()); }), "not a readable jpeg2000 image");
}

}  // namespace
