#include "data/char_translation.h"

#include <array>
#include <cstring>

// The vector ways are compiled for x86-64 with gcc or clang, each function for its own
// instruction set, and chosen when the program runs by what the processor has.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSARYN_X86_VECTORS 1
#include <immintrin.h>
#endif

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

using Table = std::array<std::uint8_t, 256>;

constexpr Table MakeFileToMemory()
{
    Table table{};
    for (int i = 0; i < 128; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 128; ++i)
        table[static_cast<std::size_t>(128 + i)] = kFileToMemory[static_cast<std::size_t>(i)];
    return table;
}

constexpr Table MakeMemoryToFile()
{
    Table table{};
    const auto forward = MakeFileToMemory();
    for (int i = 0; i < 256; ++i)
        table[forward[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
    return table;
}

// 64-byte aligned, so the vector ways can take the upper halves in whole loads.
alignas(64) constexpr Table kForward = MakeFileToMemory();
alignas(64) constexpr Table kBackward = MakeMemoryToFile();

const Table &TableOf(TranslationDirection direction)
{
    return direction == TranslationDirection::FileToMemory ? kForward : kBackward;
}

// Each way returns whether a byte of the run was above 0x7F, so a caller learns for free
// whether the translation changed anything.
bool TranslateByTable(const Table &table, const std::uint8_t *from, std::uint8_t *to, std::size_t n)
{
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < n; ++i) {
        any |= from[i];
        to[i] = table[from[i]];
    }
    return (any & 0x80U) != 0;
}

// Both tables leave bytes below 0x80 alone, and texts are mostly ASCII: the bytes are tested
// 8 at a time and only blocks holding one above 0x7F are looked up.
bool TranslateByBlocks(const Table &table, const std::uint8_t *from, std::uint8_t *to, std::size_t n)
{
    bool any = false;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t run;
        std::memcpy(&run, from + i, 8);
        // A block with any high byte is looked up whole: a fixed eight lookups cost less than
        // a loop over its high bytes, whose count the processor cannot predict.
        if ((run & 0x8080808080808080ULL) != 0) {
            TranslateByTable(table, from + i, to + i, 8);
            any = true;
        } else {
            std::memcpy(to + i, &run, 8);
        }
    }
    return TranslateByTable(table, from + i, to + i, n - i) || any;
}

#if TESSARYN_X86_VECTORS

// The upper half of a table as eight rows of 16, each in both lanes of a register: byte
// shuffles look up 16 entries at a time, so a high byte is found in the row its bits 4..6 name.
struct ShuffleRows {
    __m256i Row[8];
};

__attribute__((target("avx2"))) ShuffleRows RowsOf(const Table &table)
{
    ShuffleRows rows;
    for (int r = 0; r < 8; ++r)
        rows.Row[r] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table.data() + 128 + 16 * r)));
    return rows;
}

// Every byte is looked up, so a block costs the same whatever it holds: a test for an
// all-ASCII block would be a branch the processor mispredicts on mixed text.
__attribute__((target("avx2"))) __m256i LookUp32(const ShuffleRows &rows, __m256i bytes)
{
    const __m256i low = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x07));
    __m256i found = _mm256_setzero_si256();
    for (int r = 0; r < 8; ++r) {
        const __m256i inRow = _mm256_cmpeq_epi8(row, _mm256_set1_epi8(static_cast<char>(r)));
        found = _mm256_or_si256(found, _mm256_and_si256(inRow, _mm256_shuffle_epi8(rows.Row[r], low)));
    }
    // The blend takes each byte's top bit as its choice: high bytes their entry, others stay.
    return _mm256_blendv_epi8(bytes, found, bytes);
}

__attribute__((target("avx2"))) __m128i LookUp16(const ShuffleRows &rows, __m128i bytes)
{
    return _mm256_castsi256_si128(LookUp32(rows, _mm256_castsi128_si256(bytes)));
}

// Runs whose length is not a multiple of the block end with a block that overlaps the one
// before it. It is loaded before anything is stored, so in place it still reads the file's
// bytes, and its stores repeat what the block before stored.
__attribute__((target("avx2"))) bool TranslateByAvx2(const Table &table, const std::uint8_t *from, std::uint8_t *to,
                                                     std::size_t n)
{
    if (n < 16)
        return TranslateByBlocks(table, from, to, n);
    const ShuffleRows rows = RowsOf(table);
    if (n < 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), LookUp16(rows, first));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + n - 16), LookUp16(rows, last));
        return _mm_movemask_epi8(_mm_or_si128(first, last)) != 0;
    }
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + n - 32));
    __m256i any = last;
    for (std::size_t i = 0; i + 32 <= n; i += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i));
        any = _mm256_or_si256(any, block);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + i), LookUp32(rows, block));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + n - 32), LookUp32(rows, last));
    return _mm256_movemask_epi8(any) != 0;
}

// One two-register permutation looks up 64 bytes in the 128-entry upper half; the last block
// is loaded and stored under a mask, so no byte past the run is touched.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) bool TranslateByAvx512(const Table &table,
                                                                              const std::uint8_t *from,
                                                                              std::uint8_t *to, std::size_t n)
{
    const __m512i lower = _mm512_load_si512(table.data() + 128);
    const __m512i upper = _mm512_load_si512(table.data() + 192);
    __mmask64 any = 0;
    for (std::size_t i = 0; i < n; i += 64) {
        const std::size_t left = n - i;
        const __mmask64 lanes = left >= 64 ? ~0ULL : (1ULL << left) - 1;
        const __m512i block = _mm512_maskz_loadu_epi8(lanes, from + i);
        const __m512i looked = _mm512_permutex2var_epi8(lower, block, upper);
        const __mmask64 high = _mm512_movepi8_mask(block);
        any |= high;
        _mm512_mask_storeu_epi8(to + i, lanes, _mm512_mask_blend_epi8(high, block, looked));
    }
    return any != 0;
}

#endif

using Translator = bool (*)(const Table &, const std::uint8_t *, std::uint8_t *, std::size_t);

Translator TranslatorOf(TranslationWay way)
{
    switch (way) {
    case TranslationWay::Table: return TranslateByTable;
    case TranslationWay::Blocks: return TranslateByBlocks;
#if TESSARYN_X86_VECTORS
    case TranslationWay::Avx2: return TranslateByAvx2;
    case TranslationWay::Avx512: return TranslateByAvx512;
#else
    default: break;
#endif
    }
    return TranslateByBlocks;
}

// Chosen once.
Translator Fastest()
{
    static const Translator fastest = [] {
        for (TranslationWay way : {TranslationWay::Avx512, TranslationWay::Avx2})
            if (TranslationWayAvailable(way))
                return TranslatorOf(way);
        return TranslatorOf(TranslationWay::Blocks);
    }();
    return fastest;
}

} // namespace

std::uint8_t FileToMemoryByte(std::uint8_t fileByte) { return kForward[fileByte]; }
std::uint8_t MemoryToFileByte(std::uint8_t memoryByte) { return kBackward[memoryByte]; }

bool FileToMemoryInPlace(std::uint8_t *bytes, std::size_t n) { return Fastest()(kForward, bytes, bytes, n); }
void MemoryToFileInPlace(std::uint8_t *bytes, std::size_t n) { Fastest()(kBackward, bytes, bytes, n); }
void MemoryToFileCopy(const std::uint8_t *from, std::uint8_t *to, std::size_t n) { Fastest()(kBackward, from, to, n); }

bool TranslationWayAvailable(TranslationWay way)
{
    switch (way) {
    case TranslationWay::Table:
    case TranslationWay::Blocks: return true;
#if TESSARYN_X86_VECTORS
    case TranslationWay::Avx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
    case TranslationWay::Avx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#else
    default: return false;
#endif
    }
    return false;
}

bool TranslateBy(TranslationWay way, TranslationDirection direction, const std::uint8_t *from, std::uint8_t *to,
                 std::size_t n)
{
    return TranslatorOf(way)(TableOf(direction), from, to, n);
}

} // namespace tessaryn
