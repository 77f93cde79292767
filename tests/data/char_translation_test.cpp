// Every way of translating gives the table's bytes, for every byte value at every place of a
// run, whatever the run's length and alignment, and touches nothing outside the run.

#include "data/char_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessaryn {
namespace {

constexpr std::size_t kGuard = 80;
constexpr std::uint8_t kUntouched = 0x5A;

// A run of n bytes holding start + 37 * j at place j: over the 256 starts every value comes to
// every place.
std::vector<std::uint8_t> Counting(std::size_t n, int start)
{
    std::vector<std::uint8_t> run(n);
    for (std::size_t j = 0; j < n; ++j)
        run[j] = static_cast<std::uint8_t>(start + 37 * j);
    return run;
}

std::vector<std::uint8_t> ByTable(TranslationDirection direction, const std::vector<std::uint8_t> &run)
{
    std::vector<std::uint8_t> out(run.size());
    for (std::size_t j = 0; j < run.size(); ++j)
        out[j] = direction == TranslationDirection::FileToMemory ? FileToMemoryByte(run[j]) : MemoryToFileByte(run[j]);
    return out;
}

struct alignas(64) Buffer {
    std::uint8_t Bytes[kGuard + 512 + kGuard];
};

// Translates `run` by `way` at `offset` of a guarded buffer, in place or copied into a second
// one; returns what the run became, and fails if a byte outside it changed or the way
// misreports whether the run held a byte above 0x7F.
std::vector<std::uint8_t> Translated(TranslationWay way, TranslationDirection direction, bool inPlace,
                                     const std::vector<std::uint8_t> &run, std::size_t offset)
{
    Buffer source;
    Buffer target;
    std::fill(std::begin(source.Bytes), std::end(source.Bytes), kUntouched);
    std::fill(std::begin(target.Bytes), std::end(target.Bytes), kUntouched);
    std::uint8_t *from = source.Bytes + kGuard + offset;
    std::copy(run.begin(), run.end(), from);
    std::uint8_t *to = inPlace ? from : target.Bytes + kGuard + offset;
    const bool high = std::any_of(run.begin(), run.end(), [](std::uint8_t b) { return b > 0x7F; });
    if (TranslateBy(way, direction, from, to, run.size()) != high)
        ADD_FAILURE() << "the way says the run " << (high ? "held no" : "held a") << " byte above 0x7F";
    const Buffer &written = inPlace ? source : target;
    for (std::size_t i = 0; i < sizeof(written.Bytes); ++i) {
        const bool inRun = i >= kGuard + offset && i < kGuard + offset + run.size();
        if (!inRun && written.Bytes[i] != kUntouched) {
            ADD_FAILURE() << "byte " << i << " outside the run changed";
            break;
        }
    }
    if (!inPlace && !std::equal(run.begin(), run.end(), from))
        ADD_FAILURE() << "the source of a copy changed";
    return std::vector<std::uint8_t>(to, to + run.size());
}

TEST(CharTranslation, EveryWayGivesTheTableForEveryByteLengthAndAlignment)
{
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 40; ++n)
        lengths.push_back(n);
    for (std::size_t n : {63, 64, 65, 127, 128, 129, 300})
        lengths.push_back(n);

    for (TranslationWay way : {TranslationWay::Blocks, TranslationWay::Avx2, TranslationWay::Avx512}) {
        if (!TranslationWayAvailable(way))
            continue;
        for (TranslationDirection direction : {TranslationDirection::FileToMemory, TranslationDirection::MemoryToFile})
            for (bool inPlace : {true, false})
                for (std::size_t n : lengths)
                    // Each alignment 0..15 takes 16 of the starts.
                    for (int start = 0; start < 256; ++start) {
                        const std::size_t offset = static_cast<std::size_t>(start) % 16;
                        const std::vector<std::uint8_t> run = Counting(n, start);
                        if (Translated(way, direction, inPlace, run, offset) != ByTable(direction, run)) {
                            FAIL() << "way " << static_cast<int>(way) << ", direction " << static_cast<int>(direction)
                                   << (inPlace ? ", in place" : ", copied") << ", length " << n << ", offset "
                                   << offset << ", start " << start;
                        }
                    }
    }
}

TEST(CharTranslation, EveryWayTellsWhetherARunHeldAByteAbove7F)
{
    for (TranslationWay way : {TranslationWay::Table, TranslationWay::Blocks, TranslationWay::Avx2, TranslationWay::Avx512}) {
        if (!TranslationWayAvailable(way))
            continue;
        for (std::size_t n : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 129, 300}) {
            // ASCII alone, then one letter above 0x7F first, in the middle and last.
            for (std::size_t at : {n, std::size_t{0}, n / 2, n - 1}) {
                std::vector<std::uint8_t> run(n, 'a');
                if (at < n)
                    run[at] = 0xE9;
                std::vector<std::uint8_t> out(n);
                EXPECT_EQ(TranslateBy(way, TranslationDirection::MemoryToFile, run.data(), out.data(), n), at < n)
                    << "way " << static_cast<int>(way) << ", length " << n << ", high byte at " << at;
            }
        }
    }
}

TEST(CharTranslation, RunsTranslateBothWaysAndBack)
{
    for (std::size_t n : {0, 7, 31, 256, 1000}) {
        const std::vector<std::uint8_t> original = Counting(n, 3);
        std::vector<std::uint8_t> bytes = original;
        EXPECT_EQ(FileToMemoryInPlace(bytes.data(), n), n != 0) << n;
        EXPECT_EQ(bytes, ByTable(TranslationDirection::FileToMemory, original)) << n;
        std::vector<std::uint8_t> back(n);
        MemoryToFileCopy(bytes.data(), back.data(), n);
        EXPECT_EQ(back, original) << n;
        MemoryToFileInPlace(bytes.data(), n);
        EXPECT_EQ(bytes, original) << n;
    }
}

} // namespace
} // namespace tessaryn
