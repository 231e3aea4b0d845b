// Which image format a file holds, told from its first bytes: the name of
// a file says nothing the reader relies on.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ImageFormat { Bmp, Png, Tiff, Jpeg, Pnm, Gif, WebP, Jpeg2000, Pdf, Unknown };

// HeadBytesNeeded: enough of a file's start for DetectImageFormat.
inline constexpr std::size_t HeadBytesNeeded = 16;

// DetectImageFormat(head, size)
// The format whose signature the first size bytes carry; Unknown when none
// does (or size is too short to tell).
// Example: {0x89,'P','N','G',13,10,26,10} is Png; "BM..." is Bmp.
ImageFormat DetectImageFormat(const std::uint8_t* head, std::size_t size);

// ImageFormatName(format): a short lower-case name ("png", "tiff", ...).
const char* ImageFormatName(ImageFormat format);
