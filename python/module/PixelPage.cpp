// Pixels straight into WorkImage. A grey byte stays grey here rather than
// being thresholded: the reader's own black-and-white step decides, so the
// same page as a BMP reads the same.
#include "python/module/PixelPage.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/Workspace.h"
#include "platform/Exception.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"

namespace {

// Red lands in the low byte: R 0x12, G 0x34, B 0x56 give 0x00563412. The grey multiplication
// copies one byte into all three channels, so 0x80 gives 0x00808080.
std::uint32_t Colour(const std::uint8_t* pixel, PixelKind kind) noexcept {
  switch (kind) {
    case PixelKind::Rgb:
      return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
             static_cast<std::uint32_t>(pixel[2]) << 16;
    case PixelKind::Grey:
      return static_cast<std::uint32_t>(pixel[0]) * 0x00010101u;
    case PixelKind::Black:
      break;
  }
  return pixel[0] != 0 ? 0x00000000u : 0x00FFFFFFu;
}

void RefuseOverLimit(const PixelPage& page) {
  constexpr auto limit = static_cast<std::size_t>(MaxPageSide);
  if (page.Width > limit || page.Height > limit) {
    // Sizes are cut to 2^30 before the cast, since a larger size_t may not fit an int: a width of
    // 5,000,000,000 is passed on as 1,073,741,824.
    throw Exception(PageOverLimitMessage(static_cast<int>(std::min(page.Width, std::size_t{1} << 30)),
                                         static_cast<int>(std::min(page.Height, std::size_t{1} << 30)), false));
  }
}

}  // namespace

// Kind is not checked here: the loop steps one byte per pixel, so the caller passes a Black page
// only, as ReadPixelPage does.
std::vector<std::uint8_t> PixelPageAsPbm(const PixelPage& page) {
  RefuseOverLimit(page);
  const std::string header = "P4\n" + std::to_string(page.Width) + " " + std::to_string(page.Height) + "\n";
  // Each PBM row is padded to whole bytes: 10 pixels take 2.
  const std::size_t stride = (page.Width + 7) / 8;
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  // Zero bits are white in a PBM, so the loop sets only the black ones.
  bytes.resize(header.size() + stride * page.Height, 0);
  std::uint8_t* row = bytes.data() + header.size();
  const std::uint8_t* pixel = page.Data;
  for (std::size_t y = 0; y < page.Height; ++y, row += stride) {
    for (std::size_t x = 0; x < page.Width; ++x, ++pixel) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (*pixel != 0) row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
    }
  }
  return bytes;
}

// Overwrites the shared WorkImage, so the workspace lock must be held; ReadPixelPage calls this
// inside Locked.
void LoadPixelPage(const PixelPage& page) {
  RefuseOverLimit(page);
  const std::size_t step = page.Kind == PixelKind::Rgb ? 3 : 1;
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  TBitmap& image = *Workspace.WorkImage;
  image.SetSize(static_cast<int>(page.Width), static_cast<int>(page.Height));
  const std::uint8_t* pixel = page.Data;
  for (std::size_t y = 0; y < page.Height; ++y) {
    for (std::size_t x = 0; x < page.Width; ++x, pixel += step) {
      image.SetPixel(static_cast<int>(x), static_cast<int>(y), Colour(pixel, page.Kind));
    }
  }
}
