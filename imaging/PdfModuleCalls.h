// What the PDF module (zerdali-pdf.so, the one part of the reader linked
// with the PDF libraries) offers the program: plain functions over an open
// document, found through one C entry. The module and the program are built
// together by one compiler, so a call throws as PdfPages does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imaging/PdfPicture.h"

struct Pix;
class PdfPages;

// Raised whenever a call or its meaning changes; a module of another
// version is refused.
inline constexpr int PdfModuleVersion = 1;

struct PdfModuleCalls {
  int Version;
  // PdfPages(data, size); the bytes stay the caller's and outlive it.
  PdfPages* (*Open)(const std::uint8_t* data, std::size_t size);
  void (*Close)(PdfPages* document) noexcept;
  int (*PageCount)(const PdfPages* document, int limit);
  // The drawn page, the caller's to destroy.
  Pix* (*DecodePage)(const PdfPages* document, int index, bool fit, int dpi);
  std::optional<PdfPicture> (*PictureAsItIs)(const PdfPages* document, int index);
};

// The module's file name and its one exported symbol.
inline constexpr const char* PdfModuleFileName = "zerdali-pdf.so";
inline constexpr const char* PdfModuleEntryName = "zerdali_pdf_calls";
extern "C" const PdfModuleCalls* zerdali_pdf_calls();
