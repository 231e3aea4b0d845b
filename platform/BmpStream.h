// Reading a BMP from a descriptor (a regular file, a pipe, a terminal) in
// the order its bytes come: the headers first, checked, then only the bytes
// they say the pixels take, decoded row by row as they arrive. Whatever the
// headers claim, a file shorter than that costs one failed read, and a
// stream that runs on is not read past the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/BmpDecoder.h"
#include "platform/PixelBuffer.h"

struct BmpSize {
  int Width = 0;
  int Height = 0;
  BmpColours Colours = BmpColours::Unknown;  // as DecodeBmp finds them
};

// BmpStreamStart: bytes of the stream its reader already took (to tell the
// format, say), which the decode takes as the stream's first bytes.
struct BmpStreamStart {
  const std::uint8_t* Bytes = nullptr;
  std::size_t Size = 0;  // at most the longest headers and palette (1174 bytes)
};

// ReadBmpFrom(descriptor, pixels, limits, start)
// Decodes the BMP that start and then the descriptor deliver
// into pixels (resized to Width * Height, row-major, top row first,
// 0x00BBGGRR; its memory is reused when large enough). The same image and
// the same BmpError message and reason as DecodeBmp on the file's bytes;
// "Stream read error" also when a read fails. The size is held to limits.
// No byte past the pixel data
// of an uncompressed image is read; an RLE stream is read to its end, at
// most MaxBmpUsefulBytes. On failure pixels holds no useful image.
BmpSize ReadBmpFrom(int descriptor, PixelBuffer& pixels, const BmpLimits& limits = {}, BmpStreamStart start = {});

// BmpRowSink(y, row): one decoded row (Width pixels, 0x00BBGGRR) of the
// image's row y, counted from the top; the row is the sink's only while it
// is called.
using BmpRowSink = std::function<void(int y, const std::uint32_t* row)>;
// BmpRowsBegin(width, height): the image's size, told before its first row.
using BmpRowsBegin = std::function<void(int width, int height)>;

// ReadBmpRowsFrom(descriptor, begin, sink, limits, start)
// The same decoding and errors as ReadBmpFrom, each row handed to sink as it
// is decoded (in file order: bottom-up images from the bottom) instead of
// kept: a page needs no image of four bytes a pixel. The sink sees every
// row before an invalid one is reported; RLE images are decoded whole first.
BmpSize ReadBmpRowsFrom(int descriptor, const BmpRowsBegin& begin, const BmpRowSink& sink, const BmpLimits& limits = {},
                        BmpStreamStart start = {});
