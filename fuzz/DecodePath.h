// One decoding path of the reader from raw bytes: the bytes taken as the
// given format (whatever their signature says), every page decoded, and
// the pages small enough to prepare made black and white into WorkImage.
// Shared by the per-format libFuzzer targets (decode_fuzzer.cpp) and the
// replay of their seeds in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <leptonica/allheaders.h>

#include "core/Workspace.h"
#include "imaging/EncodedImage.h"
#include "imaging/PagePreparation.h"

// Pages decoded at most, and the largest page prepared after decoding (a
// fuzzed header may claim the reader's whole limit; decoding it is the
// point, preparing it only costs time).
inline constexpr int MostDecodedPages = 4;
inline constexpr std::int64_t MostPreparedPixels = 1024 * 1024;
// A PDF page is drawn at the lowest resolution the reader takes: drawing
// is poppler's, the page's size and what it holds are the point.
inline constexpr int FuzzPdfDpi = MinPdfDpi;

// DecodeAs(format, data, size)
// Per page, the error that ended it or "page W x H". Any outcome but a
// crash or a sanitizer report is correct, provided the page keeps the
// decoders' promises (within PageWithinLimit; a TIFF or PNG page 1 or 8
// bits deep; WorkImage the page's size); a broken promise aborts.
inline std::vector<std::string> DecodeAs(ImageFormat format, const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> outcomes;
  try {
    const EncodedImage image(std::vector<std::uint8_t>(data, data + size), format);
    const int pages = image.PageCount(MostDecodedPages);
    for (int page = 0; page < pages && page < MostDecodedPages; ++page) {
      try {
        // Odd pages ask for grey only, as the reader does when it will threshold.
        PixHandle pix = image.DecodePage(page, false, page % 2 == 1, FuzzPdfDpi);
        const int width = pixGetWidth(pix.get()), height = pixGetHeight(pix.get()), depth = pixGetDepth(pix.get());
        if (!PageWithinLimit(width, height, false)) std::abort();
        if (format == ImageFormat::Pdf && depth != 8) std::abort();
        if ((format == ImageFormat::Tiff || format == ImageFormat::Png) && depth != 1 && depth != 8 &&
            !(format == ImageFormat::Png && depth == 32) /* interlaced: the whole-image reader */) {
          std::abort();
        }
        outcomes.push_back("page " + std::to_string(width) + " x " + std::to_string(height));
        if (static_cast<std::int64_t>(width) * height > MostPreparedPixels) continue;
        PageOptions options;
        options.BlackAndWhite.Mode = page % 2 == 1 ? BinarizeMode::Otsu : BinarizeMode::Auto;
        PreparePage(std::move(pix), options);
        if (Workspace.WorkImage->Width() != width || Workspace.WorkImage->Height() != height) std::abort();
      } catch (const std::exception& error) {
        outcomes.push_back(std::string("error: ") + error.what());
      }
    }
  } catch (const std::exception& error) {
    outcomes.push_back(std::string("error: ") + error.what());
  }
  return outcomes;
}
