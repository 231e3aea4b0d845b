#include "recognition/refined/MarkFeatures.h"

#include <algorithm>

#include "platform/Bitmap.h"
#include "recognition/HuMoments.h"
#include "recognition/refined/BoxProportion.h"
#include "recognition/refined/InvariantRoots.h"

namespace {

// White around the ink: positions outside a bitmap count as foreground
// for the invariant routine, so the ink sits inside a white frame.
constexpr int Frame = 2;
constexpr std::uint32_t Black = 0x00000000u;

struct InkBox {
  int Left, Top, Right, Bottom;  // inclusive; Right < Left when no ink
};

InkBox FindInk(const MarkPixels& mark) {
  InkBox box{mark.Width, mark.Height, -1, -1};
  for (int y = 0; y < mark.Height; ++y) {
    const std::uint8_t* row = mark.Ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mark.Width);
    for (int x = 0; x < mark.Width; ++x) {
      if (row[x] == 0) continue;
      box.Left = std::min(box.Left, x);
      box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y);
      box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

}  // namespace

void LineFeatures(double inkTop, double inkBottom, int inkWidth, const LineLevels& line, float* out) {
  const double baseline = line.Known() ? line.Baseline : inkBottom;
  const double upper = line.Known() ? line.Upper : std::max(1.0, inkBottom - inkTop);
  out[0] = static_cast<float>((baseline - inkTop) / upper);     // top above the baseline
  out[1] = static_cast<float>((baseline - inkBottom) / upper);  // bottom above it (below: negative)
  out[2] = static_cast<float>(inkWidth / upper);
}

MarkFeatures ComputeMarkFeatures(const MarkPixels& mark, int side, const LineLevels& line, HuFeatures* invariants) {
  MarkFeatures features;
  if (mark.Width <= 0 || mark.Height <= 0 ||
      mark.Ink.size() != static_cast<std::size_t>(mark.Width) * static_cast<std::size_t>(mark.Height)) {
    return features;
  }
  const InkBox box = FindInk(mark);
  if (box.Right < box.Left) return features;
  const int width = box.Right - box.Left + 1, height = box.Bottom - box.Top + 1;

  // The ink alone on a white bitmap with a frame, kept from mark to mark:
  // a page's marks then cost no allocation.
  const std::uint8_t* ink = mark.Ink.data() + static_cast<std::size_t>(box.Top) * static_cast<std::size_t>(mark.Width) +
                            static_cast<std::size_t>(box.Left);
  thread_local TBitmap image;
  image.SetSize(width + 2 * Frame, height + 2 * Frame);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = ink + static_cast<std::size_t>(y) * static_cast<std::size_t>(mark.Width);
    for (int x = 0; x < width; ++x) {
      if (from[x] != 0) image.SetPixel(x + Frame, y + Frame, Black);
    }
  }
  HuFeatures phi{};
  ComputeWindowInvariants(image, ScanWindow{0, 0, image.Width() - 1, image.Height() - 1}, phi);
  if (invariants != nullptr) *invariants = phi;

  features.Count = FeatureCount(side);
  features.InkWidth = width;
  features.InkHeight = height;
  InvariantRoots(phi, features.Values.data());
  features.Values[ProportionIndex] = LogProportion(width, height);
  InkGrid(ink, mark.Width, width, height, side, features.Values.data() + GridStart);
  const double inkTop = static_cast<double>(mark.Top) + box.Top;
  LineFeatures(inkTop, inkTop + height, width, line, features.Values.data() + LineStart(side));
  return features;
}
