// A PNG page read row by row through libpng, straight into its 1-bit or
// 8-bit form: the imaging library's reader holds the whole image as libpng
// rows and again as a page of four bytes a pixel (eight bytes a pixel for a
// 16-bit colour file) before anything else can happen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/PixHandle.h"

// DecodePngPage(data, size, fit, keepColour)
// The page of a non-interlaced PNG: 1-bit (1 = ink) for a 1-bit grey file,
// 8-bit grey for every other kind, colours through the imaging library's
// luminance with alpha laid over white, 16-bit samples by their high byte;
// with keepColour a colour file's page keeps its colours (32-bit, alpha laid
// over white), as a read that tells only pure white and black needs them.
// The header is judged first (PageWithinLimit). An interlaced file returns
// an empty handle: its rows come in seven passes over the whole image, so
// the caller decodes it whole. Errors: TruncatedImageMessage(Png) when the
// data ends early, InvalidImageMessage(Png) for anything else.
PixHandle DecodePngPage(const std::uint8_t* data, std::size_t size, bool fit, bool keepColour = false);
