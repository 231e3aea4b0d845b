#include "recognition/refined/Crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#define ZERDALI_CRC_FOLDING 1
#endif

namespace {

// Eight tables, so eight bytes go through at once ("slicing by eight").
// Table 0 is the classic bytewise table.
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

// The running remainder c (before the final inversion) carried over size bytes.
std::uint32_t ByTables(std::uint32_t c, const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint32_t low = c ^ (static_cast<std::uint32_t>(data[i]) | static_cast<std::uint32_t>(data[i + 1]) << 8 |
                                   static_cast<std::uint32_t>(data[i + 2]) << 16 | static_cast<std::uint32_t>(data[i + 3]) << 24);
    c = Table[7][low & 0xFFu] ^ Table[6][(low >> 8) & 0xFFu] ^ Table[5][(low >> 16) & 0xFFu] ^ Table[4][low >> 24] ^
        Table[3][data[i + 4]] ^ Table[2][data[i + 5]] ^ Table[1][data[i + 6]] ^ Table[0][data[i + 7]];
  }
  for (; i < size; ++i) c = Table[0][(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c;
}

#ifdef ZERDALI_CRC_FOLDING
// Folding by carry-less products: a 16-byte block times x^k mod P, for
// the k that carries it 64 or 16 bytes on, keeps the message's remainder
// while shortening it. The last block left is then one message of 16
// bytes, run through the tables. Some 15 times fewer instructions than
// the tables on a model file of megabytes.
constexpr std::size_t FoldMinimum = 64;

[[gnu::target("pclmul,sse2")]] inline __m128i Fold(__m128i block, __m128i powers, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(block, powers, 0x00), _mm_clmulepi64_si128(block, powers, 0x11)),
                       next);
}

[[gnu::target("pclmul,sse2")]] std::uint32_t ByFolding(std::uint32_t c, const std::uint8_t* data, std::size_t size) {
  const auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  // x^(4*128+32) and x^(4*128-32) mod P, bit-reflected; then the same for one block.
  const __m128i by64 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
  const __m128i by16 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
  __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(c)));
  __m128i x1 = load(data + 16), x2 = load(data + 32), x3 = load(data + 48);
  data += 64;
  size -= 64;
  for (; size >= 64; data += 64, size -= 64) {
    x0 = Fold(x0, by64, load(data));
    x1 = Fold(x1, by64, load(data + 16));
    x2 = Fold(x2, by64, load(data + 32));
    x3 = Fold(x3, by64, load(data + 48));
  }
  __m128i x = Fold(Fold(Fold(x0, by16, x1), by16, x2), by16, x3);
  for (; size >= 16; data += 16, size -= 16) x = Fold(x, by16, load(data));
  alignas(16) std::uint8_t last[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
  return ByTables(ByTables(0, last, sizeof last), data, size);
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return can;
}
#endif

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
#ifdef ZERDALI_CRC_FOLDING
  if (size >= FoldMinimum && CanFold()) return ByFolding(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
#endif
  return ByTables(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32ByTables(const std::uint8_t* data, std::size_t size) {
  return ByTables(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}
