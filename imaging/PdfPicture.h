// A page's picture as a PDF image stream takes it: a 1-bit page as CCITT
// G4, grey or colour as Flate (both lossless), a JPEG file's own bytes
// unchanged. Made from the page as decoded, before the read changes it, so
// the searchable PDF shows the file's own pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Pix;

struct PdfPicture {
  int Width = 0;   // pixels
  int Height = 0;
  double Dpi = 0;  // pixels an inch across
  double DpiY = 0; // pixels an inch down; 0: Dpi
  int Bits = 8;    // per component: 1 or 8
  bool Colour = false;     // DeviceRGB, else DeviceGray
  std::string Filter;      // "CCITTFaxDecode", "FlateDecode", "DCTDecode"; empty: raw rows
  std::string DecodeParms; // a PDF dictionary, or empty
  std::string Data;        // the stream's bytes, as Filter encodes them
  bool AsItIs = false;     // Data is a PDF page's own image stream
};

// UnknownResolutionDpi: what a page without a believable resolution is
// taken to be (a scan's commonest).
inline constexpr double UnknownResolutionDpi = 300.0;

// PdfPictureOf(page)
// page (any depth; alpha laid over white) as its smallest lossless form:
// 1-bit when it holds only black and white, grey when its colours are all
// grey, else colour. Dpi: the page's own resolution when it has one
// between 20 and 10000, else UnknownResolutionDpi. Throws Exception when
// the imaging library fails (out of memory).
PdfPicture PdfPictureOf(Pix* page);

// Deflated(bytes): bytes through zlib, as a FlateDecode stream holds them.
std::string Deflated(std::string_view bytes);

// PdfPictureOfJpeg(bytes, decoded)
// A grey or colour (YCbCr or RGB) JPEG file's own bytes, at decoded's
// resolution (decoded: the same file decoded); Filter empty when the file
// is of another kind (CMYK, YCCK), which the caller then passes decoded to
// PdfPictureOf for.
PdfPicture PdfPictureOfJpeg(const std::vector<std::uint8_t>& bytes, Pix* decoded);
