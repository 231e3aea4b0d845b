// RLE8 / RLE4 decoding. A stream is a list of two-byte commands: a run
// (count, value), or an escape (0, code) for end of line, end of bitmap, a
// delta, or an absolute block of literal pixels padded to 16 bits. Rows run
// bottom-up. The walk is done twice: first without output, so a broken or
// hostile stream is refused before any pixel memory is allocated.
#include "platform/BmpRle.h"

#include "platform/BmpError.h"

namespace {

constexpr std::uint8_t EscapeEndOfLine = 0;
constexpr std::uint8_t EscapeEndOfBitmap = 1;
constexpr std::uint8_t EscapeDelta = 2;

class RleWalker {
 public:
  RleWalker(const BmpLayout& layout, const std::uint8_t* data, std::size_t size, std::uint32_t* pixels)
      : layout_(layout), data_(data), size_(size), pixels_(pixels), at_(layout.DataOffset) {}

  // Every turn consumes at least two bytes, so the walk ends within size/2 turns.
  void Walk() {
    if (at_ > size_) ThrowTruncated("data offset past end");
    for (;;) {
      const std::uint8_t count = Next();
      const std::uint8_t code = Next();
      if (count > 0) {
        Run(count, code);
      } else if (code == EscapeEndOfLine) {
        x_ = 0;
        if (++y_ > layout_.Height) ThrowInvalid("RLE end of line past the image");
      } else if (code == EscapeEndOfBitmap) {
        return;
      } else if (code == EscapeDelta) {
        const std::uint8_t dx = Next();
        const std::uint8_t dy = Next();
        x_ += dx;
        y_ += dy;
        if (x_ > layout_.Width || y_ > layout_.Height) ThrowInvalid("RLE delta past the image");
      } else {
        Absolute(code);
      }
    }
  }

 private:
  bool IsRle4() const { return layout_.Compression == BmpCompression::Rle4; }

  std::uint8_t Next() {
    if (at_ >= size_) ThrowTruncated("RLE stream cut short");
    return data_[at_++];
  }

  void CheckRoom(unsigned count) const {
    if (y_ >= layout_.Height || static_cast<int>(count) > layout_.Width - x_)
      ThrowInvalid("RLE pixels past the image");
  }

  // RLE4 runs alternate the high and the low nibble of their byte.
  void Run(unsigned count, std::uint8_t value) {
    CheckRoom(count);
    for (unsigned i = 0; i < count; ++i) {
      const unsigned index = IsRle4() ? ((i & 1) ? value & 0xFu : value >> 4) : value;
      Put(index);
    }
  }

  void Absolute(unsigned count) {
    CheckRoom(count);
    const std::uint64_t bytes = IsRle4() ? (count + 1) / 2 : count;
    const std::uint64_t padded = bytes + (bytes & 1);
    if (padded > size_ - at_) ThrowTruncated("RLE stream cut short");
    for (unsigned i = 0; i < count; ++i) {
      const std::uint8_t byte = data_[at_ + (IsRle4() ? i / 2 : i)];
      Put(IsRle4() ? ((i & 1) ? byte & 0xFu : byte >> 4) : byte);
    }
    at_ += padded;
  }

  void Put(unsigned index) {
    if (index >= layout_.Palette.size()) ThrowInvalid("palette index past the palette");
    if (pixels_ != nullptr) {
      const std::size_t row = static_cast<std::size_t>(layout_.Height - 1 - y_);
      pixels_[row * static_cast<std::size_t>(layout_.Width) + static_cast<std::size_t>(x_)] =
          layout_.Palette[index];
    }
    ++x_;
  }

  const BmpLayout& layout_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::uint32_t* pixels_;  // null while validating
  std::uint64_t at_;
  int x_ = 0;
  int y_ = 0;  // counted from the bottom row
};

}  // namespace

DecodedBmp DecodeRle(const BmpLayout& layout, const std::uint8_t* data, std::size_t size) {
  RleWalker(layout, data, size, nullptr).Walk();

  DecodedBmp image;
  image.Width = layout.Width;
  image.Height = layout.Height;
  image.Pixels.assign(static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height),
                      layout.Palette[0]);
  RleWalker(layout, data, size, image.Pixels.data()).Walk();
  return image;
}
