// The test BMP writer: file and info headers of every supported size,
// palettes, 16/24/32-bit pixels through masks, and a simple RLE8/RLE4
// encoder (runs, absolute blocks, end of line skipping trailing entry-0
// pixels). Kept independent of the decoder's code on purpose.
#include "tests/platform/BmpTestWriter.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace {

// Appends the low byte first. Bits above the sixteenth are dropped, so 0x7C00 goes out as 00 7C,
// and PutU32 builds on this by writing its low half before its high half.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFFu);
  PutU16(out, value >> 16);
}

std::uint8_t Red(std::uint32_t c) { return static_cast<std::uint8_t>(c); }
std::uint8_t Green(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 8); }
std::uint8_t Blue(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }

// Takes the first match, so a colour listed twice gets the lower index. An absent colour throws
// rather than letting a wrong pixel into the file.
unsigned PaletteIndex(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
  const auto found = std::find(palette.begin(), palette.end(), colour);
  if (found == palette.end()) throw std::logic_error("colour missing from the test palette");
  return static_cast<unsigned>(found - palette.begin());
}

// An 8-bit channel value placed into a mask of any width.
std::uint32_t Narrow(std::uint8_t value, std::uint32_t mask) {
  // Without this return a zero mask would give a shift of 32 below, which is undefined for a
  // 32-bit value.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // Masks of up to 8 bits keep the channel's top bits; wider ones leave their extra low bits zero.
  // For 0xC5 and mask 0x07E0 the shift is 5 and the width 6, so 0xC5 >> 2 = 0x31, placed as
  // 0x0620.
  const std::uint32_t scaled = bits <= 8 ? value >> (8 - bits) : static_cast<std::uint32_t>(value) << (bits - 8);
  return (scaled << shift) & mask;
}

// The order is red, green, blue, matching masks[0] to masks[2] in PutUncompressedRow. Only
// compression 3 takes the caller's masks; plain 16-bit pixels get five bits a channel.
std::array<std::uint32_t, 3> EffectiveMasks(const BmpOptions& o) {
  if (o.Compression == 3) return o.Masks;
  if (o.BitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

std::vector<unsigned> RowIndexes(const TestImage& image, const BmpOptions& o, int y) {
  std::vector<unsigned> indexes;
  for (int x = 0; x < image.Width; ++x)
    indexes.push_back(PaletteIndex(o.Palette, image.Pixels[static_cast<std::size_t>(y * image.Width + x)]));
  return indexes;
}

void PutUncompressedRow(std::vector<std::uint8_t>& out, const TestImage& image, const BmpOptions& o, int y) {
  // Padding is counted from here and not from the start of the file, because the headers before
  // the first row need not end on a multiple of four: 14 + 40 = 54.
  const std::size_t rowStart = out.size();
  const int bits = o.BitsPerPixel;
  if (bits <= 8) {
    const std::vector<unsigned> indexes = RowIndexes(image, o, y);
    const int perByte = 8 / bits;
    for (std::size_t x = 0; x < indexes.size(); x += perByte) {
      unsigned byte = 0;
      for (int k = 0; k < perByte; ++k) {
        const unsigned index = x + k < indexes.size() ? indexes[x + k] : 0;
        // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4 and 0, at 1 bit
        // they run from 7 to 0. Five 1-bit indexes 0 1 0 1 1 give 0x58, the missing three counting
        // as 0. An index must fit in the depth or it would spill into its neighbour.
        byte |= index << (8 - bits * (k + 1));
      }
      out.push_back(static_cast<std::uint8_t>(byte));
    }
  } else {
    const auto masks = EffectiveMasks(o);
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t c = image.Pixels[static_cast<std::size_t>(y * image.Width + x)];
      // These pixels bypass the masks and go out byte by byte, blue first, which lets a 32-bit
      // pixel carry FourthByte. With bit fields, bits outside the three masks stay zero instead.
      if (bits == 24 || (bits == 32 && o.Compression == 0)) {
        out.insert(out.end(), {Blue(c), Green(c), Red(c)});
        if (bits == 32) out.push_back(o.FourthByte);
        continue;
      }
      const std::uint32_t value = Narrow(Red(c), masks[0]) | Narrow(Green(c), masks[1]) | Narrow(Blue(c), masks[2]);
      if (bits == 16) PutU16(out, value);
      else PutU32(out, value);
    }
  }
  while ((out.size() - rowStart) % 4 != 0) out.push_back(0);
}

// One RLE row: runs of equal indexes, absolute blocks for three or more
// differing ones, and nothing for trailing entry-0 pixels (end of line skips them).
void PutRleRow(std::vector<std::uint8_t>& out, const std::vector<unsigned>& indexes, bool rle4) {
  std::size_t end = indexes.size();
  while (end > 0 && indexes[end - 1] == 0) --end;
  std::size_t x = 0;
  while (x < end) {
    std::size_t run = 1;
    while (x + run < end && indexes[x + run] == indexes[x] && run < 255) ++run;
    std::size_t literal = 0;
    // Counts pixels that differ from their successor, so the block stops before a pixel that
    // starts a run. For 1 2 3 4 4 it stops at 3, giving 00 03 01 02 03 00, then the run 02 04.
    while (x + literal < end && literal < 255 &&
           (x + literal + 1 >= end || indexes[x + literal + 1] != indexes[x + literal]))
      ++literal;
    // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and a position
    // jump, so a block needs at least three pixels. Shorter stretches become runs of length 1.
    if (run == 1 && literal >= 3) {
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(literal));
      const std::size_t blockStart = out.size();
      for (std::size_t i = 0; i < literal; ++i) {
        if (!rle4) out.push_back(static_cast<std::uint8_t>(indexes[x + i]));
        else if (i % 2 == 0) out.push_back(static_cast<std::uint8_t>(indexes[x + i] << 4));
        else out.back() = static_cast<std::uint8_t>(out.back() | indexes[x + i]);
      }
      // Absolute blocks must fill an even number of bytes, measured without the two leading ones.
      // Five RLE4 pixels take three bytes and get one more; three take two and get none.
      if ((out.size() - blockStart) % 2 != 0) out.push_back(0);
      x += literal;
    } else {
      out.push_back(static_cast<std::uint8_t>(run));
      // An RLE4 run alternates between the two nibbles of its byte, so both hold the same index:
      // index 3 is written as 0x33.
      out.push_back(static_cast<std::uint8_t>(rle4 ? (indexes[x] << 4) | indexes[x] : indexes[x]));
      x += run;
    }
  }
  out.insert(out.end(), {0, 0});  // end of line
}

// Expects the 14-byte file header to be in out already, since the filling loop at the end counts
// from the start of the file.
void PutInfoHeader(std::vector<std::uint8_t>& out, const TestImage& image, const BmpOptions& o) {
  PutU32(out, o.HeaderSize);
  // The 12-byte header has 16-bit sizes and no fields for compression or colour count, so those
  // options are not written.
  if (o.HeaderSize == 12) {
    PutU16(out, static_cast<std::uint32_t>(image.Width));
    PutU16(out, static_cast<std::uint32_t>(image.Height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(o.BitsPerPixel));
    return;
  }
  PutU32(out, static_cast<std::uint32_t>(image.Width));
  // A negative height marks top-down rows; 3 becomes 0xFFFFFFFD in the field.
  PutU32(out, static_cast<std::uint32_t>(o.TopDown ? -image.Height : image.Height));
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(o.BitsPerPixel));
  PutU32(out, o.Compression);
  PutU32(out, 0);  // image size: may be 0 for uncompressed images
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, o.ColoursUsed);
  PutU32(out, 0);
  // Headers of 52 bytes and more hold the masks inside. With 40 bytes and compression 3 they
  // follow the header, so out reaches 66 bytes before the palette and the filling loop adds
  // nothing.
  if (o.HeaderSize >= 52 || o.Compression == 3) {
    for (std::uint32_t mask : o.Masks) PutU32(out, mask);
  }
  if (o.HeaderSize >= 56) PutU32(out, o.AlphaMask);
  while (out.size() < 14 + o.HeaderSize) out.push_back(0);  // colour space, gamma, profile
}

std::vector<std::uint8_t> WriteHeaders(const TestImage& image, const BmpOptions& o) {
  if (o.HeaderSize == 12 && (o.Compression != 0 || o.TopDown)) throw std::logic_error("core header: no compression");
  std::vector<std::uint8_t> out;
  out.insert(out.end(), {'B', 'M'});
  PutU32(out, 0);  // file size, patched when complete
  PutU32(out, 0);  // reserved
  PutU32(out, 0);  // data offset, patched below
  PutInfoHeader(out, image, o);
  for (std::uint32_t entry : o.Palette) {
    out.insert(out.end(), {Blue(entry), Green(entry), Red(entry)});
    // Palette entries take four bytes, but three after a 12-byte header.
    if (o.HeaderSize != 12) out.push_back(0);
  }
  // Must come after the palette, when the size of out equals the offset of the first pixel byte.
  PatchU32(out, 10, static_cast<std::uint32_t>(out.size()));
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteBmp(const TestImage& image, const BmpOptions& o) {
  const bool rle = o.Compression == 1 || o.Compression == 2;
  std::vector<std::uint8_t> out = WriteHeaders(image, o);
  for (int row = 0; row < image.Height; ++row) {
    // Bottom-up files start with the last image row: at height 3 the order of y is 2, 1, 0.
    const int y = o.TopDown ? row : image.Height - 1 - row;
    if (rle) PutRleRow(out, RowIndexes(image, o, y), o.Compression == 2);
    else PutUncompressedRow(out, image, o, y);
  }
  if (rle) out.insert(out.end(), {0, 1});  // end of bitmap
  PatchU32(out, 2, static_cast<std::uint32_t>(out.size()));
  return out;
}

std::vector<std::uint8_t> WriteBmpRaw(int width, int height, const BmpOptions& o,
                                      const std::vector<std::uint8_t>& pixelData) {
  // Pixels can stay empty because WriteHeaders reads only the dimensions. No row padding or RLE
  // end marks are added, so pixelData must bring its own.
  TestImage sizeOnly;
  sizeOnly.Width = width;
  sizeOnly.Height = height;
  std::vector<std::uint8_t> out = WriteHeaders(sizeOnly, o);
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  PatchU32(out, 2, static_cast<std::uint32_t>(out.size()));
  return out;
}

// Uses at(), so an offset past the end throws std::out_of_range instead of writing outside the
// file's bytes.
void PatchU16(std::vector<std::uint8_t>& file, std::size_t offset, std::uint16_t value) {
  file.at(offset) = static_cast<std::uint8_t>(value);
  file.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PatchU32(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value) {
  PatchU16(file, offset, static_cast<std::uint16_t>(value));
  PatchU16(file, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check covers both steps: a failed open leaves the stream in a failed state, and the write
  // then does nothing.
  if (!file) throw std::runtime_error("cannot write test file " + path);
}
