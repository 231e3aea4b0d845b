// TBitmap: a decoded image as one contiguous row-major buffer of 32-bit
// colours laid out 0x00BBGGRR, with the pixel query the recognition reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BmpDecoder.h"
#include "platform/BmpStream.h"
#include "platform/PixelBuffer.h"

// The answer for a position outside the image: neither white nor black.
inline constexpr std::uint32_t OutsideColour = 0xFFFFFFFFu;

class TBitmap {
 public:
  TBitmap() = default;

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  bool Empty() const noexcept { return width_ == 0 || height_ == 0; }

  // Colours(): what the BMP decoder learnt of the pixels while it wrote
  // them (BmpColours); Unknown once the image is built or changed in memory.
  BmpColours Colours() const noexcept { return colours_; }

  // Pixel(x, y)
  // Colour 0x00BBGGRR of (x, y); OutsideColour for any position outside.
  std::uint32_t Pixel(int x, int y) const noexcept {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(height_)) {
      return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
    }
    return OutsideColour;
  }

  // Row y's first pixel, for code that walks a whole row. 0 <= y < Height().
  const std::uint32_t* Row(int y) const noexcept {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

  // LoadFromFile(name)
  // Decodes a BMP file. Errors: "Cannot open file <name>", "Stream read
  // error", "Bitmap image is not valid". A zero-length file gives an empty
  // 0 x 0 bitmap. On any failure the bitmap keeps its previous image.
  void LoadFromFile(const std::string& name);

  // LoadFromDescriptor(descriptor)
  // The same decoding from an open descriptor of any kind (a file, a pipe,
  // standard input), read from where it stands: headers first, then only
  // the bytes the headers say the pixels take (an RLE stream to its end).
  // Errors as LoadFromFile's after the open; the descriptor stays open.
  // start: the stream's first bytes when its reader already took them (the
  // batch reader, which tells the format first); limits: the size bounds.
  void LoadFromDescriptor(int descriptor, const BmpLimits& limits = {}, BmpStreamStart start = {});

  // The same decoding from bytes already in memory (tests, fuzzing, the
  // batch reader, which holds the size to limits of its own).
  void LoadFromBytes(const std::uint8_t* data, std::size_t size, const BmpLimits& limits = {});

  // Replaces the image with width x height pixels of one colour; for code
  // that builds images in memory (tests, tools, benchmarks).
  void SetSize(int width, int height, std::uint32_t fill = 0x00FFFFFFu);
  void SetPixel(int x, int y, std::uint32_t colour) noexcept {
    colours_ = BmpColours::Unknown;
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(height_)) {
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
              static_cast<std::size_t>(x)] = colour;
    }
  }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  BmpColours colours_ = BmpColours::Unknown;
};
