// 24-bit bottom-up BMP encoding: a 14-byte file header, a 40-byte info
// header, then rows from the bottom up, each padded to a multiple of 4 bytes.
#include "platform/BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace {

// Appends the low byte first, whatever the host's byte order: 3780 (0x0EC4) in 4 bytes goes out as
// C4 0E 00 00. Bytes must not exceed 4, since a shift by 32 or more is undefined for a 32-bit
// value.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // Sides below 1 are refused before the casts, so a negative one never turns into a huge size_t.
  // The product is taken in size_t and must match the pixel count exactly, which keeps the row
  // pointers below inside the vector.
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("EncodeBmp24: size and pixel count disagree");
  }
  // Rounds the row up to a multiple of 4: width 5 gives 15 bytes, (15 + 3) & ~3 = 16, so one pad
  // byte.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(height);
  constexpr std::uint32_t HeaderBytes = 14 + 40;

  std::vector<std::uint8_t> out;
  // The final size is known here, so the appends below need no reallocation.
  out.reserve(HeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian(out, HeaderBytes + imageBytes, 4);  // file size
  PutLittleEndian(out, 0, 4);                         // reserved
  PutLittleEndian(out, HeaderBytes, 4);               // pixel data offset
  PutLittleEndian(out, 40, 4);                        // info header size
  PutLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
  PutLittleEndian(out, 1, 2);                         // planes
  PutLittleEndian(out, 24, 2);                        // bits per pixel
  PutLittleEndian(out, 0, 4);                         // BI_RGB
  PutLittleEndian(out, imageBytes, 4);
  PutLittleEndian(out, 3780, 4);                      // 96 dpi in pixels per metre
  PutLittleEndian(out, 3780, 4);
  PutLittleEndian(out, 0, 4);                         // palette colours
  PutLittleEndian(out, 0, 4);                         // important colours

  // The input has its top row first, while a positive height in the header promises the bottom row
  // first, hence the countdown.
  for (int y = height - 1; y >= 0; --y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      // Pixels are 0x00BBGGRR, so blue comes from bits 16 to 23. The top byte is dropped
      // unchecked.
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));  // blue
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(row[x]));        // red
    }
    // Width 4 fills its 12 bytes exactly and gets no padding.
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

void WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  // Encoding comes before the open, so a size mismatch throws while an existing file at path is
  // still untouched.
  const std::vector<std::uint8_t> bytes = EncodeBmp24(width, height, pixels);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write does nothing, so this one test
  // covers both.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> EncodeBmp1(int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("EncodeBmp1: size and pixel count disagree");
  }
  // One bit per pixel, rounded up to whole 32-bit words: width 33 gives (33 + 31) / 32 = 2 words,
  // 8 bytes.
  const std::uint32_t stride = ((static_cast<std::uint32_t>(width) + 31) / 32) * 4;
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(height);
  // The palette lies between the info header and the pixels, so the data offset becomes 62.
  constexpr std::uint32_t HeaderBytes = 14 + 40 + 2 * 4;  // two palette entries

  std::vector<std::uint8_t> out;
  out.reserve(HeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian(out, HeaderBytes + imageBytes, 4);  // file size
  PutLittleEndian(out, 0, 4);                         // reserved
  PutLittleEndian(out, HeaderBytes, 4);               // pixel data offset
  PutLittleEndian(out, 40, 4);                        // info header size
  PutLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
  PutLittleEndian(out, 1, 2);                         // planes
  PutLittleEndian(out, 1, 2);                         // bits per pixel
  PutLittleEndian(out, 0, 4);                         // BI_RGB
  PutLittleEndian(out, imageBytes, 4);
  PutLittleEndian(out, 3780, 4);                      // 96 dpi in pixels per metre
  PutLittleEndian(out, 3780, 4);
  PutLittleEndian(out, 2, 4);                         // palette colours
  PutLittleEndian(out, 0, 4);                         // important colours
  // The order of these entries gives the bits their meaning: a set bit selects white.
  PutLittleEndian(out, 0x00000000u, 4);               // index 0: black
  PutLittleEndian(out, 0x00FFFFFFu, 4);               // index 1: white

  for (int y = height - 1; y >= 0; --y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Starts all zero, so black pixels and the padding need no further writes.
    std::vector<std::uint8_t> bits(stride, 0);
    for (int x = 0; x < width; ++x) {
      // The whole word is compared, so white with a nonzero top byte is refused as well.
      if (row[x] == 0x00FFFFFFu) {
        // The leftmost pixel takes the highest bit: x = 10 lands in byte 1 with mask 0x80 >> 2 =
        // 0x20.
        bits[static_cast<std::size_t>(x >> 3)] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
      } else if (row[x] != 0) {
        throw std::invalid_argument("EncodeBmp1: a pixel is neither black nor white");
      }
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}
