/*
 * Turns the first frame of a WebP animation into a 32-bit page the size of the animation's canvas.
 * The demuxer parses the container, the canvas and frame sizes are checked from what it reports,
 * and then the frame's pixels are decoded and copied in row by row. Library objects sit in
 * unique_ptrs with matching deleters, so a throw at any step still releases them.
 */
#include "imaging/WebPFrame.h"

#include <leptonica/allheaders.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "platform/Exception.h"

namespace {

struct DemuxRelease {
  void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
struct IteratorRelease {
  void operator()(WebPIterator* frame) const noexcept { WebPDemuxReleaseIterator(frame); }
};
struct WebPRelease {
  void operator()(std::uint8_t* pixels) const noexcept { WebPFree(pixels); }
};

[[noreturn]] void Invalid() { throw Exception(InvalidImageMessage(ImageFormat::WebP)); }

}  // namespace

bool IsAnimatedWebP(const std::uint8_t* data, std::size_t size) {
  // RIFF, size, WEBP, then a VP8X chunk whose flags carry the animation bit.
  constexpr std::size_t FlagsAt = 20;
  // The size test must come first, as it makes bytes 12 to 20 readable. Bytes 0 to 11 are not
  // looked at here.
  return size > FlagsAt && data[12] == 'V' && data[13] == 'P' && data[14] == '8' && data[15] == 'X' &&
         (data[FlagsAt] & 0x02) != 0;
}

PixHandle DecodeFirstWebPFrame(const std::uint8_t* data, std::size_t size, bool fit) {
  const WebPData bytes{data, size};
  const std::unique_ptr<WebPDemuxer, DemuxRelease> demux(WebPDemux(&bytes));
  if (!demux) Invalid();
  const auto canvasWidth = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
  const auto canvasHeight = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
  if (canvasWidth <= 0 || canvasHeight <= 0) Invalid();
  if (!PageWithinLimit(canvasWidth, canvasHeight, fit)) {
    throw Exception(PageOverLimitMessage(canvasWidth, canvasHeight, fit));
  }
  WebPIterator frame{};
  if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) Invalid();
  // Frees what the iterator holds, not the struct, which is on the stack. Declared after demux, so
  // it is released before the demuxer is deleted.
  const std::unique_ptr<WebPIterator, IteratorRelease> frameHeld(&frame);
  // The demuxer has checked that the frame lies on the canvas.
  if (frame.width <= 0 || frame.height <= 0 || frame.x_offset + frame.width > canvasWidth ||
      frame.y_offset + frame.height > canvasHeight) {
    Invalid();
  }
  int width = 0, height = 0;
  const std::unique_ptr<std::uint8_t, WebPRelease> rgba(
      WebPDecodeRGBA(frame.fragment.bytes, frame.fragment.size, &width, &height));
  // The copy below runs to the decoded size, while the bounds check used the frame's; they must
  // agree or rows could land outside the canvas.
  if (!rgba || width != frame.width || height != frame.height) Invalid();
  PixHandle canvas(pixCreate(canvasWidth, canvasHeight, 32));  // cleared: transparent black
  if (!canvas) throw Exception("out of memory");
  pixSetSpp(canvas.get(), 4);
  const int wpl = pixGetWpl(canvas.get());
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    l_uint32* line = pixGetData(canvas.get()) + static_cast<std::size_t>(frame.y_offset + y) * static_cast<std::size_t>(wpl);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
      // Red goes in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
      line[frame.x_offset + x] =
          l_uint32{pixel[0]} << 24 | l_uint32{pixel[1]} << 16 | l_uint32{pixel[2]} << 8 | pixel[3];
    }
  }
  return canvas;
}
