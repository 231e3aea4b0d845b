// The reader's limits on a page and on a file, in one place that every
// decoder and the preparation include; none of them needs the others.
#pragma once

#include <cstddef>

// MaxPageSide: the widest and highest page the reader decodes at all; a
// page's declared size is checked against it before any pixel is decoded.
inline constexpr int MaxPageSide = 10000;

// MaxEncodedBytes: the largest file the reader loads into memory (an
// uncompressed 10000 x 10000 page of four bytes a pixel, with room to spare).
inline constexpr std::size_t MaxEncodedBytes = std::size_t{512} * 1024 * 1024;

// PageWithinLimit(width, height, fit)
// Whether a page of that declared size may be decoded: both sides within
// MaxPageSide; with fit (the page will be scaled down) up to the BMP
// decoder's bounds instead (MaxDecodedSide a side, MaxDecodedPixels in all).
// 10001 x 40 is refused without fit and allowed with it.
bool PageWithinLimit(int width, int height, bool fit);
