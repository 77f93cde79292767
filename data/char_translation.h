#pragma once
// The organiser stores text in its own 8-bit code page, laid out like IBM code page 850; the
// diary holds text in Windows-1252. Bytes below 0x80 are the same in both; the 128 bytes above
// are a permutation, so the two directions are exact inverses.

#include <cstddef>
#include <cstdint>

namespace tessaryn {

std::uint8_t FileToMemoryByte(std::uint8_t fileByte);
std::uint8_t MemoryToFileByte(std::uint8_t memoryByte);

// Translates n bytes where they stand. Reading returns whether one of them was above 0x7F,
// that is whether the translation changed the run: one without translates to itself.
bool FileToMemoryInPlace(std::uint8_t *bytes, std::size_t n);
void MemoryToFileInPlace(std::uint8_t *bytes, std::size_t n);
// Writes the translation of n bytes at `from` to `to`; the two ranges do not overlap.
void MemoryToFileCopy(const std::uint8_t *from, std::uint8_t *to, std::size_t n);

// The ways a run of bytes can be translated. All give the same bytes; the functions above use
// the fastest the processor has. Named so that the tests can hold each against the table.
enum class TranslationWay {
    Table,  // byte by byte
    Blocks, // eight bytes at a time, looked up only where one is above 0x7F
    Avx2,   // 32 bytes at a time, every byte looked up with byte shuffles
    Avx512, // 64 bytes at a time, one 128-entry permutation, the tail masked
};
enum class TranslationDirection { FileToMemory, MemoryToFile };

// Whether this processor (and this build) can translate `way`.
bool TranslationWayAvailable(TranslationWay way);
// Translates n bytes from `from` to `to` by `way`, which must be available; `from` and `to`
// are the same place or do not overlap. Returns whether one of the bytes was above 0x7F.
bool TranslateBy(TranslationWay way, TranslationDirection direction, const std::uint8_t *from, std::uint8_t *to,
                 std::size_t n);

} // namespace tessaryn
