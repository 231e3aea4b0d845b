// Small images for the segmentation tests, built straight into
// Workspace.WorkImage: from rows of characters ('#' black, '.' white,
// 'o' a grey of the class other) or as a white page with filled boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "segmentation/Segmentation.h"

inline constexpr std::uint32_t GreyColour = 0x00808080u;

inline TBitmap& FreshWorkImage() {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  return *Workspace.WorkImage;
}

// Every row the same length; the first string is row 0.
inline void LoadPicture(const std::vector<std::string>& rows) {
  TBitmap& image = FreshWorkImage();
  image.SetSize(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const std::uint32_t colour = c == '#' ? 0x00000000u : c == 'o' ? GreyColour : 0x00FFFFFFu;
      image.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
}

inline void LoadWhitePage(int width, int height) { FreshWorkImage().SetSize(width, height); }

// Black over the inclusive box (x0, y0) .. (x1, y1).
inline void FillBlack(int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) Workspace.WorkImage->SetPixel(x, y, 0x00000000u);
  }
}

// Runs a read; answers its error message, or "" when it ran to the end.
inline std::string ReadMessage(ReadProgress& progress) {
  try {
    SegmentWorkImage(progress);
  } catch (const Exception& error) {
    return error.Message();
  }
  return "";
}

inline std::string ReadMessage() {
  HeadlessProgress progress;
  return ReadMessage(progress);
}
