// The header is read field by field with every field's length bounded; the
// raster is then taken as the header says and no further.
#include "imaging/PbmPage.h"

#include <leptonica/allheaders.h>

#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "platform/Exception.h"

namespace {

// A side's digits: more than this is past any limit already.
constexpr int MostSideDigits = 9;

bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

[[noreturn]] void Unreadable() { throw Exception(InvalidImageMessage(ImageFormat::Pnm)); }

class PbmReader {
 public:
  PbmReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  // White space and comments before the next field or pixel.
  void SkipSpace() {
    while (at_ < size_) {  // each turn consumes a byte or a whole comment
      if (bytes_[at_] == '#') {
        while (at_ < size_ && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
      } else if (IsSpace(bytes_[at_])) {
        ++at_;
      } else {
        return;
      }
    }
  }

  int Side() {
    SkipSpace();
    int value = 0, digits = 0;
    while (at_ < size_ && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
      if (++digits > MostSideDigits) Unreadable();
      value = 10 * value + (bytes_[at_++] - '0');
    }
    if (digits == 0 || value == 0) Unreadable();
    return value;
  }

  // Raw: the one white space character that ends the header.
  void EndHeader() {
    if (at_ >= size_ || !IsSpace(bytes_[at_])) Unreadable();
    ++at_;
  }

  std::size_t At() const { return at_; }
  std::size_t Left() const { return size_ - at_; }
  const std::uint8_t* Here() const { return bytes_ + at_; }

  // Plain: the next pixel digit; truncation past the end.
  bool NextPixel() {
    SkipSpace();
    if (at_ >= size_) throw Exception(TruncatedImageMessage(ImageFormat::Pnm));
    const std::uint8_t c = bytes_[at_++];
    if (c != '0' && c != '1') Unreadable();
    return c == '1';
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 2;  // past "P1" or "P4"
};

PixHandle NewPage(int width, int height) {
  PixHandle page(pixCreate(width, height, 1));
  if (!page) throw Exception("out of memory");
  return page;
}

}  // namespace

PixHandle DecodePbmPage(const std::uint8_t* bytes, std::size_t size, bool fit) {
  if (size < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4')) return PixHandle();
  const bool raw = bytes[1] == '4';
  PbmReader reader(bytes, size);
  const int width = reader.Side();
  const int height = reader.Side();
  if (!PageWithinLimit(width, height, fit)) throw Exception(PageOverLimitMessage(width, height, fit));
  if (raw) {
    reader.EndHeader();
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    if (reader.Left() / stride < static_cast<std::size_t>(height)) throw Exception(TruncatedImageMessage(ImageFormat::Pnm));
  }
  PixHandle page = NewPage(width, height);
  const int wpl = pixGetWpl(page.get());
  l_uint32* data = pixGetData(page.get());
  if (raw) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    // Bits past the width in a row's last byte are padding, whatever they hold.
    const auto lastMask = static_cast<std::uint8_t>(0xFFu << ((8 - width % 8) % 8));
    const std::uint8_t* row = reader.Here();
    for (int y = 0; y < height; ++y, row += stride) {
      l_uint32* line = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
      for (std::size_t b = 0; b < stride; ++b) {
        const std::uint8_t value = b + 1 == stride ? static_cast<std::uint8_t>(row[b] & lastMask) : row[b];
        SET_DATA_BYTE(line, static_cast<l_int32>(b), value);
      }
    }
    return page;
  }
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
    for (int x = 0; x < width; ++x) {
      if (reader.NextPixel()) SET_DATA_BIT(line, x);
    }
  }
  return page;
}
