// Our own Windows BMP decoder: core and info headers (12, 40, 52, 56, 108 and
// 124 bytes), 1/4/8-bit palettes, 16/24/32-bit, bit fields, RLE4 and RLE8,
// bottom-up and top-down rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exception.h"

struct DecodedBmp {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // row-major, top row first, 0x00BBGGRR
};

// Limits that keep a hostile header from asking for absurd memory.
inline constexpr int MaxDecodedSide = 32768;
inline constexpr std::int64_t MaxDecodedPixels = 64LL * 1024 * 1024;

// The decoder's failure: the user's message ("Stream read error" or "Bitmap
// image is not valid") plus an internal reason that tests can assert on.
class BmpError : public Exception {
 public:
  BmpError(const char* userMessage, std::string reason)
      : Exception(userMessage), reason_(std::move(reason)) {}
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

// DecodeBmp(data, size)
// Decodes a whole BMP file held in memory. Never reads outside [data,
// data + size) and never allocates more than the file can fill. Zero bytes
// decode to an empty 0 x 0 image. Throws BmpError.
DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size);
