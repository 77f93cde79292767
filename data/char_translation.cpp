#include "data/char_translation.h"

#include <array>
#include <cstring>

namespace tessaryn {

namespace {

// File byte 0x80 + i -> memory byte.
constexpr std::array<std::uint8_t, 128> kFileToMemory{
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 0x80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0xF0, // 0x90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0x81, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // 0xA0
    0x82, 0x83, 0x84, 0x85, 0x86, 0xC1, 0xC2, 0xC0, 0xA9, 0x87, 0x88, 0x89, 0x8A, 0xA2, 0xA5, 0xAC, // 0xB0
    0x8B, 0x8C, 0x8D, 0x8E, 0xAD, 0x8F, 0xE3, 0xC3, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, // 0xC0
    0x98, 0xD0, 0xCA, 0xCB, 0xC8, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA6, 0x80, 0xA4, // 0xD0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xDE, 0xFE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, // 0xE0
    0xB7, 0xB1, 0xCC, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xCD, 0xB9, 0xB3, 0xB2, 0xCE, 0xCF, // 0xF0
};

constexpr std::array<std::uint8_t, 256> MakeFileToMemory()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 128; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 128; ++i)
        table[static_cast<std::size_t>(128 + i)] = kFileToMemory[static_cast<std::size_t>(i)];
    return table;
}

constexpr std::array<std::uint8_t, 256> MakeMemoryToFile()
{
    std::array<std::uint8_t, 256> table{};
    const auto forward = MakeFileToMemory();
    for (int i = 0; i < 256; ++i)
        table[forward[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr auto kForward = MakeFileToMemory();
constexpr auto kBackward = MakeMemoryToFile();

// Both tables leave bytes below 0x80 alone, and texts are mostly ASCII: the bytes are tested
// 8 at a time and only blocks holding one above 0x7F are looked up.
void TranslateInPlace(const std::array<std::uint8_t, 256> &table, std::uint8_t *bytes, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t run;
        std::memcpy(&run, bytes + i, 8);
        // A block with any high byte is looked up whole: a fixed eight lookups cost less than
        // a loop over its high bytes, whose count the processor cannot predict.
        if ((run & 0x8080808080808080ULL) != 0)
            for (std::size_t k = 0; k < 8; ++k)
                bytes[i + k] = table[bytes[i + k]];
    }
    for (; i < n; ++i)
        bytes[i] = table[bytes[i]];
}

} // namespace

std::uint8_t FileToMemoryByte(std::uint8_t fileByte) { return kForward[fileByte]; }
std::uint8_t MemoryToFileByte(std::uint8_t memoryByte) { return kBackward[memoryByte]; }

void FileToMemoryInPlace(std::uint8_t *bytes, std::size_t n) { TranslateInPlace(kForward, bytes, n); }
void MemoryToFileInPlace(std::uint8_t *bytes, std::size_t n) { TranslateInPlace(kBackward, bytes, n); }

} // namespace tessaryn
