#include "recognition/refined/Crc32.h"

#include <array>

namespace {

// Eight tables, so eight bytes go through at once ("slicing by eight"): a
// model file of a few hundred kilobytes is checked in a fraction of a
// millisecond. Table 0 is the classic bytewise table.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t t = 1; t < 8; ++t) {
    for (std::uint32_t n = 0; n < 256; ++n) tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFFu];
  }
  return tables;
}

constexpr Tables Table = MakeTables();

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint32_t low = c ^ (static_cast<std::uint32_t>(data[i]) | static_cast<std::uint32_t>(data[i + 1]) << 8 |
                                   static_cast<std::uint32_t>(data[i + 2]) << 16 | static_cast<std::uint32_t>(data[i + 3]) << 24);
    c = Table[7][low & 0xFFu] ^ Table[6][(low >> 8) & 0xFFu] ^ Table[5][(low >> 16) & 0xFFu] ^ Table[4][low >> 24] ^
        Table[3][data[i + 4]] ^ Table[2][data[i + 5]] ^ Table[1][data[i + 6]] ^ Table[0][data[i + 7]];
  }
  for (; i < size; ++i) c = Table[0][(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
