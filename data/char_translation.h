#pragma once
// The organiser stores text in its own 8-bit code page, laid out like IBM code page 850; the
// diary holds text in Windows-1252. Bytes below 0x80 are the same in both; the 128 bytes above
// are a permutation, so the two directions are exact inverses.

#include <cstddef>
#include <cstdint>

namespace tessaryn {

std::uint8_t FileToMemoryByte(std::uint8_t fileByte);
std::uint8_t MemoryToFileByte(std::uint8_t memoryByte);

// Translates n bytes where they stand.
void FileToMemoryInPlace(std::uint8_t *bytes, std::size_t n);
void MemoryToFileInPlace(std::uint8_t *bytes, std::size_t n);

} // namespace tessaryn
