// One whole read of the batch reader from raw file bytes: the format told
// by content, every page decoded (BMP by our own decoder, the rest by the
// imaging library), made black and white and straight with the default
// options, then labeled, boxed, ordered and classified. Shared by the
// libFuzzer target reader_fuzzer and the replay of its seeds in the normal
// test run. Expects the templates loaded (LoadTemplatesFrom).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/Limits.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "imaging/EncodedImage.h"
#include "imaging/ImageFormat.h"
#include "reading/PageLabelCells.h"
#include "imaging/PagePreparation.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"

// Pages of a multi-page file read at most; a fuzzed TIFF may claim many.
inline constexpr int MostFuzzedPages = 4;

// ReadFileBytesWholly(data, size)
// Per page, the error that ended its read or its text ("" for an error).
// Any outcome but a crash or a sanitizer report is correct, provided the
// workspace keeps its rules (LabelCount within the tables, a text of
// capital letters and spaces, a read page within the reader's limit); a
// broken rule aborts.
inline std::vector<std::string> ReadFileBytesWholly(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> outcomes;
  const ImageFormat format = DetectImageFormat(data, size < HeadBytesNeeded ? size : HeadBytesNeeded);
  const PageOptions options;
  auto readPage = [&](auto&& load) {
    HeadlessProgress progress;
    try {
      load();
      if (Workspace.WorkImage->Width() > MaxPageSide || Workspace.WorkImage->Height() > MaxPageSide) std::abort();
      const PageLabelCells labelCells(Workspace.WorkImage->Width(), Workspace.WorkImage->Height());
      SegmentWorkImage(progress);
      if (Workspace.LabelCount < 2 || Workspace.LabelCount > MaxLabels) std::abort();
      ClassifyComponents(progress);
    } catch (const std::exception& error) {
      outcomes.push_back(std::string("error: ") + error.what());
      return;
    }
    for (const char c : Workspace.ResultText) {
      if (c != ' ' && (c < 'A' || c > 'Z')) std::abort();
    }
    outcomes.push_back(Workspace.ResultText);
  };
  if (format == ImageFormat::Bmp || format == ImageFormat::Unknown) {
    readPage([&] {
      Workspace.WorkImage->LoadFromBytes(data, size);
      PrepareBmpPage(options);
    });
    return outcomes;
  }
  const EncodedImage image(std::vector<std::uint8_t>(data, data + size), format);
  int pages = 0;
  try {
    pages = image.PageCount();
  } catch (const std::exception& error) {
    outcomes.push_back(std::string("error: ") + error.what());
    return outcomes;
  }
  for (int page = 0; page < pages && page < MostFuzzedPages; ++page) {
    readPage([&] {
      PreparePage(image.DecodePage(page, options.Fit), options);
    });
  }
  return outcomes;
}
