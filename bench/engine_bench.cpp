// The occurrence engine: the repeat predicate per kind, the fills the views make, the alarm
// scan, and the to-do notes whose cost must not grow with the age of a rule.

#include "bench/counting_sink.h"
#include "bench/kept_diary.h"
#include "bench/mixed_diary.h"
#include "data/date_rules.h"
#include "engine/alarm_scan.h"
#include "engine/day_listing.h"
#include "engine/repeat_rules.h"
#include "engine/view_targets.h"

#include <benchmark/benchmark.h>

#include <random>

namespace tessaryn {
namespace {

const int kToday = bench::kMixedDiaryToday;

using bench::CountingSink;

using bench::MixedStore;
using bench::RepeatingEntry;

// Repeating to-dos of list 0 whose first dates lie `fromYears`..`toYears` years before today.
std::vector<DiaryEntry> RepeatingTodos(int count, int firstDayLow, int firstDayHigh)
{
    std::mt19937 rng(7);
    std::vector<DiaryEntry> entries;
    for (int i = 0; i < count; ++i) {
        const int start = firstDayLow + static_cast<int>(rng() % static_cast<unsigned>(firstDayHigh - firstDayLow + 1));
        DiaryEntry e = RepeatingEntry(rng, static_cast<int>(rng() % 5), start, kTodo);
        e.ItemFlags &= static_cast<std::uint8_t>(~0x01);
        e.TodoListIndex = 0;
        e.RepeatInfo.RepeatEnd = kNoDate;
        e.RecordIndex = static_cast<std::uint32_t>(i);
        entries.push_back(std::move(e));
    }
    entries.emplace_back();
    return entries;
}

ListContext Context(ViewChoice view)
{
    ListContext c;
    c.View = view;
    c.Today = static_cast<std::uint16_t>(kToday);
    c.CalendarYear = 2026;
    return c;
}

// A diary as the session holds it: the table and its kept rules.
using Diary = bench::KeptDiary;

void List(const Diary &diary, ListTarget target, int day, const ListContext &context, ListingSink &sink)
{
    ListDayEntries(diary.Entries, diary.Rules, target, DayNumberToDate(static_cast<std::uint16_t>(day)), context, sink);
}

void BM_OccursOn(benchmark::State &state)
{
    std::mt19937 rng(3);
    std::vector<DiaryEntry> rules;
    for (int i = 0; i < 64; ++i)
        rules.push_back(RepeatingEntry(rng, static_cast<int>(state.range(0)), kToday - 5000, kUntimed));
    int day = kToday;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OccursOn(day, rules[i]));
        i = (i + 1) & 63;
        day = kToday + static_cast<int>(i * 5);
    }
}
BENCHMARK(BM_OccursOn)->DenseRange(0, 4)->ArgName("kind");

void BM_YearPlannerFill(benchmark::State &state)
{
    const Diary entries(MixedStore(static_cast<int>(state.range(0))));
    const ListContext context = Context(ViewChoice::Year);
    const int first = DaysSinceEpoch(std::chrono::year{2026} / 1 / 1);
    for (auto _ : state) {
        CountingSink sink;
        for (int d = first; d < first + 365; ++d)
            List(entries, YearTarget(DayNumberToDate(static_cast<std::uint16_t>(d))), d, context, sink);
        benchmark::DoNotOptimize(sink.lines);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_YearPlannerFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same fill as the year view makes it: one pass, each rule decoded once.
void BM_YearPlannerFillPass(benchmark::State &state)
{
    const Diary entries(MixedStore(static_cast<int>(state.range(0))));
    const ListContext context = Context(ViewChoice::Year);
    const int first = DaysSinceEpoch(std::chrono::year{2026} / 1 / 1);
    for (auto _ : state) {
        CountingSink sink;
        const DayListingPass pass(entries.Entries, entries.Rules, std::chrono::year{2026} / 1 / 1,
                                  std::chrono::year{2026} / 12 / 31);
        for (int d = first; d < first + 365; ++d) {
            const auto date = DayNumberToDate(static_cast<std::uint16_t>(d));
            pass.List(YearTarget(date), date, context, sink);
        }
        benchmark::DoNotOptimize(sink.lines);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_YearPlannerFillPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The day view of a day after today; on today itself every to-do begun before today is listed
// too (the second argument 1).
void BM_DayViewFill(benchmark::State &state)
{
    const Diary entries(MixedStore(static_cast<int>(state.range(0))));
    const ListContext context = Context(ViewChoice::Day);
    const int day = state.range(1) ? kToday : kToday + 3;
    for (auto _ : state) {
        CountingSink sink;
        List(entries, kDayViewTarget, day, context, sink);
        benchmark::DoNotOptimize(sink.lines);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_DayViewFill)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"entries", "today"})->Unit(benchmark::kMicrosecond);

// One scan per day of a year, each looking 30 days ahead, at the end of the day.
void BM_AlarmScanYear(benchmark::State &state)
{
    const EntryTable entries(MixedStore(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        long raised = 0;
        for (int d = kToday; d < kToday + 365; ++d)
            ScanAlarms(entries, d, 1439, EnglishLocale(), [&raised](const DueAlarm &) {
                ++raised;
                return true;
            });
        benchmark::DoNotOptimize(raised);
    }
}
BENCHMARK(BM_AlarmScanYear)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The missed-alarm list of a start after the longest absence it looks back over: 30 days.
void BM_MissedAlarmsThirtyDays(benchmark::State &state)
{
    const EntryTable entries(MixedStore(static_cast<int>(state.range(0))));
    const AlarmMoment now{kToday, 10 * 60};
    for (auto _ : state) {
        const std::vector<DueAlarm> missed =
            MissedAlarms(entries, {kToday - kMissedAlarmDays, 10 * 60}, now, EnglishLocale());
        benchmark::DoNotOptimize(missed.data());
        state.counters["alarms"] = static_cast<double>(missed.size());
    }
}
BENCHMARK(BM_MissedAlarmsThirtyDays)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The day view with its to-do list: every to-do's note searches its occurrence from today.
void TodoFill(benchmark::State &state, const Diary &entries)
{
    const ListContext context = Context(ViewChoice::Day);
    for (auto _ : state) {
        CountingSink sink;
        List(entries, kDayViewTarget, kToday, context, sink);
        List(entries, kTodoListTarget, kToday, context, sink);
        benchmark::DoNotOptimize(sink.lines);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}

void BM_DayViewTodos_5to25YearsOld(benchmark::State &state)
{
    TodoFill(state, Diary(RepeatingTodos(1000, kToday - 25 * 365, kToday - 5 * 365)));
}
BENCHMARK(BM_DayViewTodos_5to25YearsOld)->Unit(benchmark::kMillisecond);

void BM_DayViewTodos_From1990(benchmark::State &state)
{
    const int y1990 = DaysSinceEpoch(std::chrono::year{1990} / 1 / 1);
    TodoFill(state, Diary(RepeatingTodos(1000, y1990, y1990 + 364)));
}
BENCHMARK(BM_DayViewTodos_From1990)->Unit(benchmark::kMillisecond);

void BM_DayViewTodos_From2025(benchmark::State &state)
{
    const int y2025 = DaysSinceEpoch(std::chrono::year{2025} / 1 / 1);
    TodoFill(state, Diary(RepeatingTodos(1000, y2025, y2025 + 364)));
}
BENCHMARK(BM_DayViewTodos_From2025)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaryn
