// Separable scaling: a horizontal pass into a buffer of source rows, then a
// vertical pass into the target image. Each target index i along an axis
// of n source and m target pixels covers the source run
// [floor(i n / m), floor((i + 1) n / m)) when shrinking, which tiles the
// source exactly, and the single pixel floor(i n / m) when growing.
#include "platform/widgets/DisplayScaling.h"

#include <cstdint>
#include <vector>

namespace {

struct Run {
  int Begin;
  int End;  // just past the last source pixel
};

std::vector<Run> SourceRuns(int sourceLength, int targetLength) {
  std::vector<Run> runs(static_cast<std::size_t>(targetLength));
  const std::int64_t n = sourceLength;
  const std::int64_t m = targetLength;
  for (std::int64_t i = 0; i < m; ++i) {
    const int begin = static_cast<int>(i * n / m);
    const int end = m < n ? static_cast<int>((i + 1) * n / m) : begin + 1;
    runs[static_cast<std::size_t>(i)] = Run{begin, end};
  }
  return runs;
}

// The darker of two 0x00BBGGRR colours in each channel.
std::uint32_t Darkest(std::uint32_t a, std::uint32_t b) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channelA = (a >> shift) & 0xFFu;
    const std::uint32_t channelB = (b >> shift) & 0xFFu;
    result |= (channelA < channelB ? channelA : channelB) << shift;
  }
  return result;
}

// 0x00BBGGRR -> Qt's opaque 0xffRRGGBB.
QRgb ToQRgb(std::uint32_t c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

}  // namespace

QImage StretchForDisplay(const TBitmap& bitmap, int width, int height) {
  if (bitmap.Empty() || width <= 0 || height <= 0) return QImage();
  const std::vector<Run> columns = SourceRuns(bitmap.Width(), width);
  const std::vector<Run> rows = SourceRuns(bitmap.Height(), height);

  // Every source row, already at the target width.
  const auto targetWidth = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> narrowed(static_cast<std::size_t>(bitmap.Height()) * targetWidth);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* source = bitmap.Row(y);
    std::uint32_t* target = &narrowed[static_cast<std::size_t>(y) * targetWidth];
    for (std::size_t x = 0; x < targetWidth; ++x) {
      std::uint32_t darkest = source[columns[x].Begin];
      for (int s = columns[x].Begin + 1; s < columns[x].End; ++s) darkest = Darkest(darkest, source[s]);
      target[x] = darkest;
    }
  }

  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const Run run = rows[static_cast<std::size_t>(y)];
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint32_t* first = &narrowed[static_cast<std::size_t>(run.Begin) * targetWidth];
    for (std::size_t x = 0; x < targetWidth; ++x) {
      std::uint32_t darkest = first[x];
      for (int s = run.Begin + 1; s < run.End; ++s) {
        darkest = Darkest(darkest, narrowed[static_cast<std::size_t>(s) * targetWidth + x]);
      }
      target[x] = ToQRgb(darkest);
    }
  }
  return image;
}
