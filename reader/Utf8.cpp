// UTF-8 checking by the rules of RFC 3629.
#include "reader/Utf8.h"

#include <cstdint>

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  // Continuation bytes (80 to BF), C0, C1 and F5 upwards cannot start a sequence and get length 0.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  constexpr std::uint32_t Lowest[] = {0, 0, 0x80, 0x800, 0x10000};  // by length
  // For length 2 the mask is 0x1F: C3 A7 gives 3, then 3 << 6 | 0x27 = 0xE7.
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // E0 80 80 passes the byte checks but decodes to 0, below 0x800, so it is refused as overlong.
  return code < Lowest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}
