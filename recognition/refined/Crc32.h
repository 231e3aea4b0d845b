// CRC-32 (the IEEE polynomial, reflected), for the model file's checksum.
#pragma once

#include <cstddef>
#include <cstdint>

// Crc32(data, size): 0xCBF43926 for the nine bytes "123456789". Folds by
// carry-less products where the processor has them.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// The same by tables alone, on any processor: what the folding is held to.
std::uint32_t Crc32ByTables(const std::uint8_t* data, std::size_t size);
