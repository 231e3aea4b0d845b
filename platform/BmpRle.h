// RLE8 and RLE4 pixel streams of a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/BmpDecoder.h"
#include "platform/BmpLayout.h"

// DecodeRle(layout, data, size)
// Decodes the RLE8 or RLE4 stream that starts at layout.DataOffset into
// bottom-up rows. Pixels the stream skips (delta, end of line, end of
// bitmap) take palette entry 0. The stream is walked once without output to
// validate it, and only then is the image allocated and painted.
// Errors: a run, absolute block or delta past the image, or a palette index
// past the palette, is "Bitmap image is not valid"; a stream whose bytes run
// out before end-of-bitmap is "Stream read error".
DecodedBmp DecodeRle(const BmpLayout& layout, const std::uint8_t* data, std::size_t size);
