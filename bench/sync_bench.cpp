// One diary of 10,000 entries synced with radicale on the loopback: the first sync (every entry
// uploaded, each iteration to a new calendar) and a sync with nothing changed on either side
// (the collection's token says so). Each reports the HTTP requests it made.
//   sync_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "large_diary.h"
#include "sync/caldav_client.h"
#include "sync/diary_items.h"
#include "sync/diary_sync.h"
#include "tests/sync/radicale_server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace tessaryn::sync {
namespace {

constexpr std::size_t kEntries = 10000;
constexpr std::int64_t kStamp = 1'800'000'000;

const DiaryStore &Diary()
{
    static const DiaryStore store = [] {
        DiaryStore s;
        s.Entries = bench::MakeLargeDiaryEntries(kEntries);
        return s;
    }();
    return store;
}

SyncOutcome SyncOnce(const std::string &url, const SyncState &state)
{
    test::RadicaleServer &server = test::SharedRadicale();
    CaldavClient client({url, server.User(), server.Password()}, 120000);
    SyncInput input;
    input.Store = &Diary();
    input.State = state;
    input.Links = MatchRecords(state, Diary().Entries);
    input.CollectionUrl = url;
    input.Zone = "UTC";
    input.StampUtc = kStamp;
    return SyncDiary(client, input);
}

void BM_FirstSync(benchmark::State &state)
{
    if (!test::SharedRadicale().Running()) {
        state.SkipWithError(test::SharedRadicale().Error().c_str());
        return;
    }
    int requests = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string url = test::SharedRadicale().MakeCalendar(test::FreshName("bench"), {"VEVENT", "VTODO"});
        state.ResumeTiming();
        const SyncOutcome outcome = SyncOnce(url, {});
        if (outcome.Status != SyncStatus::Done) {
            state.SkipWithError(outcome.Error.c_str());
            return;
        }
        requests = outcome.Report.Requests;
        items = outcome.State.Items.size();
    }
    state.counters["requests"] = requests;
    state.counters["items"] = static_cast<double>(items);
}

void BM_NothingChanged(benchmark::State &state)
{
    if (!test::SharedRadicale().Running()) {
        state.SkipWithError(test::SharedRadicale().Error().c_str());
        return;
    }
    static const std::string url = test::SharedRadicale().MakeCalendar(test::FreshName("bench-level"), {"VEVENT", "VTODO"});
    static const SyncOutcome first = SyncOnce(url, {});
    if (first.Status != SyncStatus::Done) {
        state.SkipWithError(first.Error.c_str());
        return;
    }
    int requests = 0;
    for (auto _ : state) {
        const SyncOutcome outcome = SyncOnce(url, first.State);
        if (outcome.Status != SyncStatus::Done || !outcome.Writes.empty()) {
            state.SkipWithError("the second sync was not a no-op");
            return;
        }
        requests = outcome.Report.Requests;
    }
    state.counters["requests"] = requests;
}

BENCHMARK(BM_FirstSync)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tessaryn::sync

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
