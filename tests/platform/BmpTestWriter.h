// A tiny BMP writer for tests: writes one small in-memory image in any of
// the variants the decoder accepts, so every variant can be checked against
// the same expected pixels. It encodes; it never decodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An image to write: pixels top row first, 0x00BBGGRR.
struct TestImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

struct BmpOptions {
  int BitsPerPixel = 24;
  std::uint32_t Compression = 0;        // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  std::uint32_t HeaderSize = 40;        // 12, 40, 52, 56, 108 or 124
  bool TopDown = false;
  std::vector<std::uint32_t> Palette;   // entries written for 1, 4, 8 bits
  std::uint32_t ColoursUsed = 0;        // the header field, written as given
  std::array<std::uint32_t, 3> Masks{}; // red, green, blue for bit fields
  std::uint32_t AlphaMask = 0;          // written into headers of 56 bytes and more
  std::uint8_t FourthByte = 0;          // the unused byte of plain 32-bit pixels
};

// WriteBmp(image, options)
// The whole file. Pixels of palette images must appear in the palette;
// 16- and 32-bit channels are narrowed to their masks by dropping low bits.
// Throws std::logic_error when the options cannot express the image.
std::vector<std::uint8_t> WriteBmp(const TestImage& image, const BmpOptions& options);

// PatchU16 / PatchU32(file, offset, value)
// Overwrites a little-endian field, for building broken files from good ones.
void PatchU16(std::vector<std::uint8_t>& file, std::size_t offset, std::uint16_t value);
void PatchU32(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value);

// WriteBmpRaw(width, height, options, pixelData)
// Headers and palette as WriteBmp writes them, followed by pixelData as
// given: for hand-written RLE streams and raw 16/32-bit pixel values.
std::vector<std::uint8_t> WriteBmpRaw(int width, int height, const BmpOptions& options,
                                      const std::vector<std::uint8_t>& pixelData);

// WriteFile(path, bytes)
// Stores bytes as a file; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
