// Reading and writing a ~10 MB diary: ParseDiary from the file image, BuildDiaryImage from the
// store, and opening it as the program does (parse, compile the rules, list one day). Each
// reports the image size as bytes processed, so the rate is the file throughput. Beside them,
// reading the same file from the page cache (pread), the least any load of it costs.

#include "bench/large_diary.h"
#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "engine/day_listing.h"
#include "bench/counting_sink.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace tessaryn::bench {
namespace {

// Built once: generating the diary takes far longer than one parse.
const EntryTable &LargeStore()
{
    static const EntryTable store(MakeLargeDiaryEntries());
    return store;
}

const std::vector<std::uint8_t> &LargeImage()
{
    static const std::vector<std::uint8_t> image = MakeLargeDiaryImage();
    return image;
}

// The image in a file, read whole into a buffer of its size as the loader reads it.
void BM_ReadFile(benchmark::State &state)
{
    const std::vector<std::uint8_t> &image = LargeImage();
    std::FILE *file = std::tmpfile();
    if (file == nullptr || std::fwrite(image.data(), 1, image.size(), file) != image.size() || std::fflush(file) != 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    const int fd = fileno(file);
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(image.size());
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        benchmark::DoNotOptimize(bytes.data());
        if (filled != image.size())
            state.SkipWithError("the file read short");
    }
    std::fclose(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_ParseDiary(benchmark::State &state)
{
    const std::vector<std::uint8_t> &image = LargeImage();
    std::size_t records = 0;
    for (auto _ : state) {
        // The parse takes the image over, as the file loader hands it the bytes it read; the
        // copy stands for that read and is left out of the time.
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = image;
        state.ResumeTiming();
        ParseResult result = ParseDiary(std::move(bytes));
        benchmark::DoNotOptimize(result);
        records = result.Diary.Entries.size();
        // Freeing belongs to closing the diary: with the texts in the image it is a few frees,
        // so it is timed with the parse.
        result = ParseResult{};
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
    state.counters["records"] = static_cast<double>(records);
    state.counters["file_MB"] = static_cast<double>(image.size()) / 1e6;
}
BENCHMARK(BM_ParseDiary)->Unit(benchmark::kMillisecond);

// `loaded`: the records as a loaded file holds them, still in the image, which is what a save
// after opening writes; otherwise every record is held decoded, as after editing them all.
void BuildImage(benchmark::State &state, bool loaded)
{
    static const ParsedDiary parsed = ParseDiary(LargeImage()).Diary;
    const EntryTable &store = loaded ? parsed.Entries : LargeStore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        BuildResult result = BuildDiaryImage(store);
        bytes = result.Bytes.size();
        benchmark::DoNotOptimize(result);
    }
    if (bytes == 0)
        state.SkipWithError("the large diary could not be written");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
void BM_BuildDiaryImage(benchmark::State &state) { BuildImage(state, false); }
void BM_BuildDiaryImageLoaded(benchmark::State &state) { BuildImage(state, true); }
BENCHMARK(BM_BuildDiaryImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDiaryImageLoaded)->Unit(benchmark::kMillisecond);

// Opening: the parse, the rules compiled for the fills, and the day view of one day, whose
// records are the first ones decoded; the diary is freed inside the time too.
void BM_OpenDiary(benchmark::State &state)
{
    const std::vector<std::uint8_t> &image = LargeImage();
    ListContext context;
    context.View = ViewChoice::Day;
    long lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = image;
        state.ResumeTiming();
        ParseResult result = ParseDiary(std::move(bytes));
        CountingSink sink;
        ListDayEntries(result.Diary.Entries, kDayViewTarget, std::chrono::year{2026} / 12 / 24, context, sink);
        lines = sink.lines;
        benchmark::DoNotOptimize(result);
        result = ParseResult{};
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OpenDiary)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaryn::bench
