// The black-and-white step. Grey levels come from the imaging library's
// luminance; the thresholds and the choice between them are ours, so that
// the outputs can say which level was used.
#include "imaging/BlackAndWhite.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Exception.h"
#include "imaging/BackgroundEvening.h"
#include "imaging/GreyLevels.h"
#include "imaging/PageBands.h"

namespace {

// Side of the small copy of the page the background is measured on.
constexpr int MeasureSide = 600;
// Sauvola's parameters: a window wider than any stroke of the letters we
// read, and the usual k for printed text.
constexpr int SauvolaHalfWindow = 40;
constexpr float SauvolaFactor = 0.34f;

const char* const TextLightOnDark =
    "light ink on a dark page: give --invert to read it";
const char* const TextNoClearInk =
    "cannot tell ink from background with confidence; give --binarize N with a grey level";

// Expects an 8-bit grey page without checking it. Rows start wpl 32-bit words apart, padding
// included, and GET_DATA_BYTE picks each pixel by its place in the word, which a plain byte
// pointer would get wrong on a little-endian machine.
GreyHistogram HistogramOf(Pix* grey) {
  GreyHistogram histogram{};
  const int width = pixGetWidth(grey), height = pixGetHeight(grey), wpl = pixGetWpl(grey);
  const l_uint32* data = pixGetData(grey);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
    for (int x = 0; x < width; ++x) ++histogram[GET_DATA_BYTE(line, x)];
  }
  return histogram;
}

// sampled: the small copy takes every so many pixels instead of their
// mean; the tiles' 90th percentiles barely notice and it costs a tenth.
int MeasureBackgroundSpread(Pix* grey, bool sampled = false) {
  const int width = pixGetWidth(grey), height = pixGetHeight(grey);
  const float scale = std::min(1.0f, static_cast<float>(MeasureSide) / static_cast<float>(std::max(width, height)));
  // A thin page would scale to nothing across; it is small enough as it is.
  const bool thin = scale * static_cast<float>(std::min(width, height)) < 2.0f;
  PixHandle small(scale >= 1.0f || thin ? pixClone(grey)
                  : sampled       ? pixScaleBySampling(grey, scale, scale)
                                  : pixScaleAreaMap(grey, scale, scale));
  if (!small) throw Exception("out of memory");
  const int w = pixGetWidth(small.get()), h = pixGetHeight(small.get()), wpl = pixGetWpl(small.get());
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(small.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
    for (int x = 0; x < w; ++x) levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
  }
  return BackgroundSpread(levels.data(), w, h, w);
}

// Takes ownership of what a library call returned. Any null becomes an exception here, so callers
// can use the handle without testing it.
PixHandle Checked(Pix* pix) {
  if (!pix) throw Exception("out of memory");
  return PixHandle(pix);
}

// Judges each pixel against its own surroundings, 81 pixels across (twice the half window plus
// one), so no single level describes the result. The library adds the border itself, which lets
// pixels near the page's edge be judged too.
PixHandle Sauvola(Pix* grey) {
  Pix* binary = nullptr;
  if (pixSauvolaBinarize(grey, SauvolaHalfWindow, SauvolaFactor, 1, nullptr, nullptr, nullptr, &binary) != 0) {
    throw Exception("out of memory");
  }
  return Checked(binary);
}

// More ink than background: the page is light on dark (or not a page of
// text at all); reading it would give noise.
bool IsDarkPage(Pix* binary) {
  l_int32 ink = 0;
  pixCountPixels(binary, &ink, nullptr);
  const auto area = static_cast<std::int64_t>(pixGetWidth(binary)) * pixGetHeight(binary);
  return 2 * static_cast<std::int64_t>(ink) > area;
}

// The median height of the page's marks taller than a speck: at the sizes
// of small type a closing would fill the letters' counters.
int MedianMarkHeight(Pix* binary) {
  Boxa* raw = pixConnCompBB(binary, 8);
  if (!raw) throw Exception("out of memory");
  std::vector<int> heights;
  const int count = boxaGetCount(raw);
  for (int b = 0; b < count; ++b) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    if (boxaGetBoxGeometry(raw, b, &x, &y, &w, &h) == 0 && h >= 6) heights.push_back(h);
  }
  boxaDestroy(&raw);
  if (heights.empty()) return 0;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// A stroke thinner than the blur leaves gaps of a pixel at the threshold (an
// I in two, a serif's hairline in pieces): a gap is filled where a 2 x 2
// closing finds ink at the looser level, so no stroke grows beyond its
// grey levels.
void MendStrokes(Pix* binary, Pix* grey, int looseThreshold) {
  const PixHandle loose = Checked(pixThresholdToBinary(grey, looseThreshold));
  const PixHandle closed = Checked(pixCloseBrick(nullptr, binary, 2, 2));
  if (!pixAnd(closed.get(), closed.get(), loose.get()) || !pixOr(binary, binary, closed.get())) {
    throw Exception("out of memory");
  }
}

}  // namespace

// The caller gets a handle of its own either way, but in the second case it shares its pixels with
// page, so writing through it would change both.
PixHandle WithoutTransparency(Pix* page) {
  if (pixGetDepth(page) == 32 && pixGetSpp(page) == 4) return Checked(pixAlphaBlendUniform(page, 0xffffff00u));
  return Checked(pixClone(page));
}

// Tries the cheapest test first and stops at the first pixel of another colour. A 1-bit page with
// a colour map gets no shortcut, since its two entries may be any colours.
bool IsPureBlackAndWhite(Pix* page) {
  if (pixGetDepth(page) == 1 && !pixGetColormap(page)) return true;
  const int width = pixGetWidth(page), height = pixGetHeight(page);
  if (pixGetDepth(page) == 8 && !pixGetColormap(page)) {  // a grey level is its own colour
    const int wpl = pixGetWpl(page);
    for (int y = 0; y < height; ++y) {
      const l_uint32* line = pixGetData(page) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
      for (int x = 0; x < width; ++x) {
        const l_uint32 level = GET_DATA_BYTE(line, x);
        if (level != 0 && level != 255) return false;
      }
    }
    return true;
  }
  if (IsOpaqueColour(page)) {  // the colours as they are, without a copy
    const int wpl = pixGetWpl(page);
    for (int y = 0; y < height; ++y) {
      const l_uint32* line = pixGetData(page) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
      for (int x = 0; x < width; ++x) {
        const l_uint32 rgb = line[x] >> 8;  // 0xRRGGBBAA
        if (rgb != 0 && rgb != 0xffffffu) return false;
      }
    }
    return true;
  }
  // What the direct cases above leave is converted to 32 bits a band at a time, so no full-size
  // colour copy is needed.
  return ForEachOpaqueBand(page, [&](Pix* band, int) {
    const PixHandle colour = Checked(pixConvertTo32(band));
    const int rows = pixGetHeight(colour.get()), wpl = pixGetWpl(colour.get());
    for (int y = 0; y < rows; ++y) {
      const l_uint32* line = pixGetData(colour.get()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
      for (int x = 0; x < width; ++x) {
        const l_uint32 rgb = line[x] >> 8;  // 0xRRGGBBAA
        if (rgb != 0 && rgb != 0xffffffu) return false;
      }
    }
    return true;
  });
}

namespace {

// IsDarkPage of the page thresholded at threshold, from its histogram.
bool InkOverHalf(const GreyHistogram& histogram, int threshold) {
  std::uint64_t ink = 0, area = 0;
  for (int level = 0; level < 256; ++level) {
    area += histogram[static_cast<std::size_t>(level)];
    if (level < threshold) ink += histogram[static_cast<std::size_t>(level)];
  }
  return 2 * ink > area;
}

// Ink over most of the page is the ground: read it the other way round.
BlackAndWhitePage LightOnDark(Pix* page, const BlackAndWhiteChoice& choice) {
  if (choice.Invert || choice.RefuseDark) throw Exception(TextLightOnDark);
  BlackAndWhiteChoice inverted = choice;
  inverted.Invert = true;
  BlackAndWhitePage result = MakeBlackAndWhite(page, inverted, true);
  result.Report.Inverted = true;
  return result;
}

}  // namespace

BlackAndWhitePage MakeBlackAndWhite(Pix* page, const BlackAndWhiteChoice& choice, bool knownImpure) {
  BlackAndWhitePage result;
  if (choice.Mode == BinarizeMode::None) {
    result.Report.Method = "none";
    return result;
  }
  if (choice.Mode == BinarizeMode::Auto && !choice.Invert && !knownImpure && IsPureBlackAndWhite(page) &&
      (choice.RefuseDark || !IsDarkPage(Checked(pixConvertTo1(page, 128)).get()))) {
    result.Report.Method = "as-is";
    return result;
  }
  PixHandle grey = GreyPage(page);
  if (choice.Invert) grey = Checked(pixInvert(nullptr, grey.get()));

  int mendLevel = -1;  // the default reading's: where a stroke's gaps may be filled
  switch (choice.Mode) {
    case BinarizeMode::Level:
      result.Report = {"level", choice.Level};
      break;
    case BinarizeMode::Sauvola:
      result.Report = {"sauvola", -1};
      break;
    case BinarizeMode::Auto:
      if (choice.EvenLight) {
        // Light on dark is told before evening: evening takes a dark page
        // for its paper, and the ink left out at the border would hide it.
        const GreyHistogram plain = HistogramOf(grey.get());
        if (InkOverHalf(plain, OtsuThreshold(plain).Threshold)) return LightOnDark(page, choice);
        const bool uneven = MeasureBackgroundSpread(grey.get(), true) > BackgroundSpreadForAdaptive;
        if (uneven) grey = EvenBackground(grey.get());
        const GreyHistogram histogram = uneven ? HistogramOf(grey.get()) : plain;
        const OtsuSplit split = OtsuThreshold(histogram);
        if (split.Separation < MinOtsuSeparation && split.Threshold > 0) throw Exception(TextNoClearInk);
        result.Report = {uneven ? "evened-midway" : "ink-midway",
                         InkRankMidwayThreshold(histogram, split, uneven ? EvenedInkPercent : ScanInkPercent)};
        // An evened photo's grain is strongest where its light was dim: no
        // looser level there.
        if (!uneven) mendLevel = InkRankMidwayThreshold(histogram, split, MendInkPercent);
        break;
      }
      [[fallthrough]];
    case BinarizeMode::Otsu: {
      bool evened = false;
      if (choice.Mode == BinarizeMode::Auto && MeasureBackgroundSpread(grey.get()) > BackgroundSpreadForAdaptive) {
        grey = Checked(pixBackgroundNormSimple(grey.get(), nullptr, nullptr));
        evened = true;
      }
      const GreyHistogram histogram = HistogramOf(grey.get());
      const OtsuSplit split = OtsuThreshold(histogram);
      if (choice.Mode == BinarizeMode::Auto && split.Separation < MinOtsuSeparation && split.Threshold > 0) {
        throw Exception(TextNoClearInk);
      }
      if (choice.Mode == BinarizeMode::Otsu) {
        result.Report = {"otsu", split.Threshold};
      } else {
        result.Report = {evened ? "background-midway" : "midway", MidwayThreshold(histogram, split)};
      }
      break;
    }
    case BinarizeMode::None: break;
  }
  result.Binary = Rebinarize(grey.get(), result.Report);
  if (IsDarkPage(result.Binary.get())) return LightOnDark(page, choice);
  // The strokes are mended once, on the page as it will be read: this one
  // measures the skew (MendBrokenStrokes), a turned one is thresholded again.
  if (mendLevel > result.Report.Threshold && MedianMarkHeight(result.Binary.get()) >= MinMarkHeightToMend) {
    result.Report.MendThreshold = mendLevel;
  }
  result.Grey = std::move(grey);
  return result;
}

void MendBrokenStrokes(BlackAndWhitePage& page) {
  if (page.Binary && page.Grey && page.Report.MendThreshold > page.Report.Threshold) {
    MendStrokes(page.Binary.get(), page.Grey.get(), page.Report.MendThreshold);
  }
}

PixHandle Rebinarize(Pix* grey, const BlackAndWhiteReport& report) {
  if (report.Method == "sauvola") return Sauvola(grey);
  PixHandle binary = Checked(pixThresholdToBinary(grey, report.Threshold));
  if (report.MendThreshold > report.Threshold) MendStrokes(binary.get(), grey, report.MendThreshold);
  // A photographed page's edge and what lies beyond it reach the border; a
  // letter cut by the border cannot be read whole either.
  if (report.Method == "evened-midway") binary = Checked(pixRemoveBorderConnComps(binary.get(), 8));
  return binary;
}
