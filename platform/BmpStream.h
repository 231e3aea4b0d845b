// Reading a BMP from a descriptor (a regular file, a pipe, a terminal) in
// the order its bytes come: the headers first, checked, then only the bytes
// they say the pixels take, decoded row by row as they arrive. Whatever the
// headers claim, a file shorter than that costs one failed read, and a
// stream that runs on is not read past the image.
#pragma once

#include "platform/BmpDecoder.h"
#include "platform/PixelBuffer.h"

struct BmpSize {
  int Width = 0;
  int Height = 0;
};

// ReadBmpFrom(descriptor, pixels)
// Decodes the BMP that the descriptor delivers from its current position
// into pixels (resized to Width * Height, row-major, top row first,
// 0x00BBGGRR; its memory is reused when large enough). The same image and
// the same BmpError message and reason as DecodeBmp on the file's bytes;
// "Stream read error" also when a read fails. No byte past the pixel data
// of an uncompressed image is read; an RLE stream is read to its end, at
// most MaxBmpUsefulBytes. On failure pixels holds no useful image.
BmpSize ReadBmpFrom(int descriptor, PixelBuffer& pixels);
