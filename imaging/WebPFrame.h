// The first frame of an animated WebP, as an animated GIF gives its first
// frame: the imaging library's WebP reader takes still images only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/PixHandle.h"

// IsAnimatedWebP(data, size): the extended header says the file is an
// animation.
bool IsAnimatedWebP(const std::uint8_t* data, std::size_t size);

// DecodeFirstWebPFrame(data, size, fit)
// The canvas (32 bits with alpha, transparent where the frame does not
// reach) with the first frame drawn at its place. The canvas's and the
// frame's sizes are judged before the frame is decoded. Errors:
// PageOverLimitMessage, InvalidImageMessage(WebP).
PixHandle DecodeFirstWebPFrame(const std::uint8_t* data, std::size_t size, bool fit);
