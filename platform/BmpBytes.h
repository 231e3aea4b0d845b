// Little-endian field reads and the one overflow-safe bounds test the BMP
// decoder uses before touching any byte. All offsets are 64-bit so that a
// hostile 32-bit header field can never wrap an addition.
#pragma once

#include <cstddef>
#include <cstdint>

// FitsInFile(size, offset, count)
// True when [offset, offset + count) lies inside a buffer of size bytes;
// written so that no sum can overflow.
constexpr bool FitsInFile(std::uint64_t size, std::uint64_t offset, std::uint64_t count) noexcept {
  return offset <= size && count <= size - offset;
}

// ReadU16 / ReadU32 / ReadS32(at)
// The little-endian field starting at `at`; the caller has checked the
// bytes with FitsInFile.
inline std::uint16_t ReadU16(const std::uint8_t* at) noexcept {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* at) noexcept {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

inline std::int32_t ReadS32(const std::uint8_t* at) noexcept {
  return static_cast<std::int32_t>(ReadU32(at));  // two's complement since C++20
}
