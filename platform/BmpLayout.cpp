// Reads and checks the BMP headers and palette in file order. Every field is
// checked on its own line against a named limit before the next is used, and
// every read is preceded by a bounds test, so nothing later has to trust the
// file. Fields that do not change the decoded pixels are skipped, each with
// a note saying so.
#include "platform/BmpLayout.h"

#include <bit>
#include <string>

#include "platform/BmpBytes.h"
#include "platform/BmpDecoder.h"
#include "platform/BmpError.h"

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint64_t HeaderSizeFieldSize = 4;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t InfoHeaderWithMasksSize = 52;
constexpr std::uint32_t InfoHeaderWithAlphaSize = 56;
constexpr std::uint32_t V4HeaderSize = 108;
constexpr std::uint32_t V5HeaderSize = 124;
// Red, green, blue masks: after a 40-byte header, inside the longer ones;
// either way at the same place in the file.
constexpr std::uint64_t MasksOffset = FileHeaderSize + InfoHeaderSize;
constexpr std::uint64_t MasksSize = 12;
constexpr int MaxPaletteDepth = 8;
constexpr std::uint64_t CorePaletteEntrySize = 3;
constexpr std::uint64_t InfoPaletteEntrySize = 4;

constexpr BmpChannel Default16Red{0x7C00, 10, 5};
constexpr BmpChannel Default16Green{0x03E0, 5, 5};
constexpr BmpChannel Default16Blue{0x001F, 0, 5};
constexpr BmpChannel Default32Red{0x00FF0000, 16, 8};
constexpr BmpChannel Default32Green{0x0000FF00, 8, 8};
constexpr BmpChannel Default32Blue{0x000000FF, 0, 8};

bool IsKnownHeaderSize(std::uint32_t size) {
  return size == CoreHeaderSize || size == InfoHeaderSize || size == InfoHeaderWithMasksSize ||
         size == InfoHeaderWithAlphaSize || size == V4HeaderSize || size == V5HeaderSize;
}

bool IsKnownDepth(unsigned bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool DepthSuitsCompression(unsigned bits, std::uint32_t compression) {
  switch (static_cast<BmpCompression>(compression)) {
    case BmpCompression::None: return true;
    case BmpCompression::Rle8: return bits == 8;
    case BmpCompression::Rle4: return bits == 4;
    case BmpCompression::BitFields: return bits == 16 || bits == 32;
  }
  return false;
}

bool IsRle(std::uint32_t compression) {
  return compression == static_cast<std::uint32_t>(BmpCompression::Rle8) ||
         compression == static_cast<std::uint32_t>(BmpCompression::Rle4);
}

BmpChannel ChannelFromMask(std::uint32_t mask, const char* name) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  const std::uint32_t shifted = mask >> shift;
  // Contiguous means shifted is 2^n - 1 (wrapping to 0 for a full mask).
  if ((shifted & (shifted + 1)) != 0) ThrowInvalid(std::string(name) + " mask not contiguous");
  return {mask, shift, std::popcount(shifted)};
}

std::uint32_t PaletteColour(const std::uint8_t* entry) {
  // Entries are blue, green, red (and a reserved byte we ignore).
  return static_cast<std::uint32_t>(entry[2]) | (static_cast<std::uint32_t>(entry[1]) << 8) |
         (static_cast<std::uint32_t>(entry[0]) << 16);
}

// Where the headers, masks and palette that ReadBmpLayout accepted end.
std::uint64_t EndOfHeaders(const BmpLayout& layout, std::uint32_t headerSize) {
  std::uint64_t end = FileHeaderSize + headerSize;
  if (layout.Compression == BmpCompression::BitFields && headerSize == InfoHeaderSize) end += MasksSize;
  const std::uint64_t entrySize = headerSize == CoreHeaderSize ? CorePaletteEntrySize : InfoPaletteEntrySize;
  return end + layout.Palette.size() * entrySize;
}

}  // namespace

BmpLayout ReadBmpLayout(const std::uint8_t* data, std::size_t size, const BmpLimits& limits) {
  BmpLayout layout;

  // File header: signature, file size, two reserved words, data offset.
  if (size < FileHeaderSize) ThrowTruncated("file header cut short");
  if (data[0] != 'B' || data[1] != 'M') ThrowInvalid("signature is not BM");
  // Bytes 2..9 (file size, reserved): skipped, writers disagree on them.
  layout.DataOffset = ReadU32(data + 10);
  if (layout.DataOffset > MaxBmpDataOffset) ThrowInvalid("data offset past limit");

  // Info header: its size tells which of the known layouts follows.
  if (!FitsInFile(size, FileHeaderSize, HeaderSizeFieldSize)) ThrowTruncated("info header cut short");
  const std::uint32_t headerSize = ReadU32(data + FileHeaderSize);
  if (!IsKnownHeaderSize(headerSize)) ThrowInvalid("header size " + std::to_string(headerSize) + " unknown");
  if (!FitsInFile(size, FileHeaderSize, headerSize)) ThrowTruncated("info header cut short");
  const std::uint8_t* header = data + FileHeaderSize;
  const bool isCore = headerSize == CoreHeaderSize;

  // Core header: 16-bit unsigned sizes, no compression, full palette.
  // Info headers: signed 32-bit sizes, a negative height for top-down rows.
  const std::int64_t width = isCore ? ReadU16(header + 4) : ReadS32(header + 4);
  const std::int64_t height = isCore ? ReadU16(header + 6) : ReadS32(header + 8);
  const unsigned planes = isCore ? ReadU16(header + 8) : ReadU16(header + 12);
  const unsigned bits = isCore ? ReadU16(header + 10) : ReadU16(header + 14);
  const std::uint32_t compression = isCore ? 0 : ReadU32(header + 16);
  // Info bytes 20..31 (image size, resolution): skipped, the pixels speak for themselves.
  const std::uint32_t coloursUsed = isCore ? 0 : ReadU32(header + 32);
  // Info bytes 36..39 (important colours) and anything after the masks
  // (colour space, gamma, profile): skipped, they do not change a pixel.

  const std::int64_t rows = height < 0 ? -height : height;  // 64-bit: -INT32_MIN fits
  if (width == 0) ThrowInvalid("width 0");
  if (width < 0) ThrowInvalid("width negative");
  if (width > limits.MaxSide) ThrowInvalid("width over limit");
  if (height == 0) ThrowInvalid("height 0");
  if (rows > limits.MaxSide) ThrowInvalid("height over limit");
  if (width * rows > limits.MaxPixels) ThrowInvalid("pixel count over limit");
  if (planes != 1) ThrowInvalid("planes " + std::to_string(planes) + ", not 1");
  if (!IsKnownDepth(bits)) ThrowInvalid("bit depth " + std::to_string(bits) + " unsupported");
  if (compression > static_cast<std::uint32_t>(BmpCompression::BitFields))
    ThrowInvalid("compression " + std::to_string(compression) + " unknown");
  if (!DepthSuitsCompression(bits, compression))
    ThrowInvalid("compression " + std::to_string(compression) + " with bit depth " + std::to_string(bits));
  if (height < 0 && IsRle(compression)) ThrowInvalid("top-down rows with RLE");

  layout.Width = static_cast<int>(width);
  layout.Height = static_cast<int>(rows);
  layout.TopDown = height < 0;
  layout.BitsPerPixel = static_cast<int>(bits);
  layout.Compression = static_cast<BmpCompression>(compression);

  // Bit-field masks, in red, green, blue order; an alpha mask is ignored.
  if (layout.Compression == BmpCompression::BitFields) {
    if (!FitsInFile(size, MasksOffset, MasksSize)) ThrowTruncated("bit field masks cut short");
    layout.Channels[0] = ChannelFromMask(ReadU32(data + MasksOffset), "red");
    layout.Channels[1] = ChannelFromMask(ReadU32(data + MasksOffset + 4), "green");
    layout.Channels[2] = ChannelFromMask(ReadU32(data + MasksOffset + 8), "blue");
  } else if (bits == 16) {
    layout.Channels = {Default16Red, Default16Green, Default16Blue};
  } else if (bits == 32) {
    layout.Channels = {Default32Red, Default32Green, Default32Blue};
  }

  // Palette: right after the info header; deeper images may carry one for
  // display hints, which we do not need.
  if (bits <= MaxPaletteDepth) {
    const std::uint64_t fullPalette = std::uint64_t{1} << bits;
    const std::uint64_t entries = (isCore || coloursUsed == 0) ? fullPalette : coloursUsed;
    if (entries > fullPalette) ThrowInvalid("palette larger than the bit depth allows");
    const std::uint64_t entrySize = isCore ? CorePaletteEntrySize : InfoPaletteEntrySize;
    const std::uint64_t paletteOffset = FileHeaderSize + headerSize;
    if (!FitsInFile(size, paletteOffset, entries * entrySize)) ThrowTruncated("palette cut short");
    layout.Palette.reserve(entries);
    for (std::uint64_t i = 0; i < entries; ++i)
      layout.Palette.push_back(PaletteColour(data + paletteOffset + i * entrySize));
  }

  // A data offset of 0 names no place: the pixels are taken to follow the
  // headers, the masks that trail a 40-byte header, and the palette.
  if (layout.DataOffset == 0) layout.DataOffset = EndOfHeaders(layout, headerSize);
  return layout;
}
