// Netpbm's bitmaps (PBM) read here rather than by the imaging library, as
// netpbm writes them: the plain form with or without white space between
// pixels, and a raw page of any size, however few bytes it takes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/PixHandle.h"

// DecodePbmPage(bytes, size, fit)
// The 1-bit page of a PBM file ("P1" plain or "P4" raw; 1 is black), its
// declared size held against the reader's limits before anything is
// allocated; an empty handle for the other Netpbm kinds (greymaps and
// pixmaps, which the library reads). Comments (# to the line's end) may
// stand between the header's fields and, in the plain form, the pixels.
// Bytes after the page are not read. Refusals: "not a readable pnm image"
// (a header field missing or zero, a character that is no pixel), "truncated
// pnm image" (fewer pixels than declared), and the over-the-limit message.
PixHandle DecodePbmPage(const std::uint8_t* bytes, std::size_t size, bool fit);
