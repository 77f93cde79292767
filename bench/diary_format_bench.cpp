// Reading and writing a ~10 MB diary: ParseDiary from the file image, BuildDiaryImage from the
// store, and opening it as the program does (parse, compile the rules, list one day). Each
// reports the image size as bytes processed, so the rate is the file throughput.

#include "bench/large_diary.h"
#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "engine/day_listing.h"
#include "bench/counting_sink.h"

#include <benchmark/benchmark.h>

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
