// The fills of a diary of 10,000 repeating entries beside a plain baseline: the same rules
// decoded once into a straightforward struct and tested day by day with an O(1) predicate,
// keeping the ids of the records that match, as a listing keeps its lines. Each fill reports
// its median time per iteration over the baseline's as "x_plain" (1.0 = as fast as the plain
// predicate). Each runs on two diaries of the same five rules: the lean records of
// RuleMixStore (rich:0) and the richer ones of RichRuleMixStore (rich:1).

#include "bench/counting_sink.h"
#include "bench/kept_diary.h"
#include "bench/mixed_diary.h"
#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "engine/repeat_rules.h"
#include "engine/view_targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace tessaryn {
namespace {

constexpr int kEntries = 10000;
constexpr std::chrono::year kYear{2026};
const int kYearStart = DaysSinceEpoch(kYear / 1 / 1);

// The records as the store holds them, with the compiled rules kept beside them, as the
// session keeps them. `rich`: the richer records.
const bench::KeptDiary &Kept(bool rich)
{
    static const bench::KeptDiary lean(bench::RuleMixStore(kEntries));
    static const bench::KeptDiary richer(bench::RichRuleMixStore(kEntries));
    return rich ? richer : lean;
}

using bench::CountingSink;

ListContext Context(ViewChoice view)
{
    ListContext c;
    c.View = view;
    c.Today = static_cast<std::uint16_t>(kYearStart);
    c.CalendarYear = 2026;
    return c;
}

// The baseline's rule: what a reader of the rules would write first.
struct PlainRule {
    std::uint32_t Id;
    int Kind, Start, Last, Interval;
    int WeekdayMask, MonthDay, LastWeekday, Month, Day, Year, MonthIndex, Week;
};

std::vector<PlainRule> PlainRules(const EntryTable &entries)
{
    std::vector<PlainRule> rules;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const DiaryEntry &e = *it;
        if (!e.Repeats())
            continue;
        const DayFields s = DayFieldsOf(e.ItemDate);
        PlainRule r{};
        r.Id = static_cast<std::uint32_t>(it.Index());
        r.Kind = e.RepeatInfo.Kind();
        r.Start = e.ItemDate;
        r.Last = e.RepeatInfo.RepeatEnd == 0 ? kZeroRepeatEnd : e.RepeatInfo.RepeatEnd;
        r.Interval = e.RepeatInfo.RepeatInterval + 1;
        const std::string_view b = e.RepeatInfo.RepeatDays;
        r.WeekdayMask = b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
        r.MonthDay = b.size() > 2 && b[2] == 1 ? 17 : 0;
        r.LastWeekday = b.size() > 4 && b[4] == 0x10 ? 4 : -1;
        r.Month = s.Month, r.Day = s.Day, r.Year = s.Year, r.MonthIndex = s.MonthIndex;
        r.Week = s.DayNumber - s.Weekday;
        rules.push_back(r);
    }
    return rules;
}

bool PlainOccurs(const PlainRule &r, const DayFields &f)
{
    const int d = f.DayNumber;
    if (d < r.Start || d > r.Last)
        return false;
    switch (r.Kind) {
    case kDaily: return (d - r.Start) % r.Interval == 0;
    case kWeekly: return (r.WeekdayMask >> f.Weekday & 1) && (d - f.Weekday - r.Week) % (7 * r.Interval) == 0;
    case kMonthlyByDate: return f.Day == r.MonthDay && (f.MonthIndex - r.MonthIndex) % r.Interval == 0;
    case kMonthlyByDay:
        return f.Weekday == r.LastWeekday && f.LastSevenDays && (f.MonthIndex - r.MonthIndex) % r.Interval == 0;
    case kYearly: return f.Month == r.Month && f.Day == r.Day && (f.Year - r.Year) % r.Interval == 0;
    default: return false;
    }
}

// The ids of the matching records, day after day.
std::vector<std::uint32_t> PlainFill(const std::vector<PlainRule> &rules, int first, int days)
{
    std::vector<std::uint32_t> matched;
    for (int d = first; d < first + days; ++d) {
        const DayFields f = DayFieldsOf(d);
        for (const PlainRule &r : rules)
            if (PlainOccurs(r, f))
                matched.push_back(r.Id);
    }
    return matched;
}

double MedianSeconds(const std::function<void()> &run, int repetitions)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    std::nth_element(times.begin(), times.begin() + repetitions / 2, times.end());
    return times[static_cast<std::size_t>(repetitions / 2)];
}

// Runs `fill` as the benchmark, with the median of its own timings and the baseline's in the
// counters. The baseline is timed in the same process, just before.
void RunBesidePlain(benchmark::State &state, int first, int days, const std::function<long()> &fill)
{
    const std::vector<PlainRule> rules = PlainRules(Kept(state.range(0) != 0).Entries);
    std::size_t plainMatches = 0;
    const double plain = MedianSeconds(
        [&] {
            const std::vector<std::uint32_t> matched = PlainFill(rules, first, days);
            benchmark::DoNotOptimize(matched.data());
            plainMatches = matched.size();
        },
        31);
    std::vector<double> times;
    long lines = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        lines = fill();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        benchmark::DoNotOptimize(lines);
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const double median = times[times.size() / 2];
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["plain_matches"] = static_cast<double>(plainMatches);
    state.counters["median_us"] = median * 1e6;
    state.counters["plain_us"] = plain * 1e6;
    state.counters["x_plain"] = median / plain;
}

// A year of day-view lines, as a fill over many days makes them: one pass, then each day.
void BM_RuleMix_YearDayLines(benchmark::State &state)
{
    const ListContext context = Context(ViewChoice::Day);
    const bench::KeptDiary &kept = Kept(state.range(0) != 0);
    RunBesidePlain(state, kYearStart, 365, [&] {
        CountingSink sink;
        const DayListingPass pass(kept.Entries, kept.Rules, kYear / 1 / 1, kYear / 12 / 31);
        for (int d = kYearStart; d < kYearStart + 365; ++d)
            pass.List(kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(d)), context, sink);
        return sink.lines;
    });
}
BENCHMARK(BM_RuleMix_YearDayLines)->Arg(0)->Arg(1)->ArgName("rich")->Unit(benchmark::kMillisecond);

// The year planner's targets over the same year.
void BM_RuleMix_YearGrid(benchmark::State &state)
{
    const ListContext context = Context(ViewChoice::Year);
    const bench::KeptDiary &kept = Kept(state.range(0) != 0);
    RunBesidePlain(state, kYearStart, 365, [&] {
        CountingSink sink;
        const DayListingPass pass(kept.Entries, kept.Rules, kYear / 1 / 1, kYear / 12 / 31);
        for (int d = kYearStart; d < kYearStart + 365; ++d) {
            const auto date = DayNumberToDate(static_cast<std::uint16_t>(d));
            pass.List(YearTarget(date), date, context, sink);
        }
        return sink.lines;
    });
}
BENCHMARK(BM_RuleMix_YearGrid)->Arg(0)->Arg(1)->ArgName("rich")->Unit(benchmark::kMillisecond);

// One day as the day view lists it (Friday 17 April 2026: four of the five rules can fall on it),
// from the rules kept with the store.
void BM_RuleMix_OneDay(benchmark::State &state)
{
    const ListContext context = Context(ViewChoice::Day);
    const bench::KeptDiary &kept = Kept(state.range(0) != 0);
    const int friday17 = kYearStart + 106; // 17 April 2026
    RunBesidePlain(state, friday17, 1, [&] {
        CountingSink sink;
        ListDayEntries(kept.Entries, kept.Rules, kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(friday17)), context,
                       sink);
        return sink.lines;
    });
}
BENCHMARK(BM_RuleMix_OneDay)->Arg(0)->Arg(1)->ArgName("rich")->Unit(benchmark::kMicrosecond);

// A week of day-view lines (Monday 13 to Sunday 19 April 2026) as the week view lists it: one
// pass over the seven days, and for comparison seven single-day listings.
void BM_RuleMix_WeekPass(benchmark::State &state)
{
    const ListContext context = Context(ViewChoice::Day);
    const bench::KeptDiary &kept = Kept(state.range(0) != 0);
    const int monday = kYearStart + 102; // 13 April 2026
    RunBesidePlain(state, monday, 7, [&] {
        CountingSink sink;
        const DayListingPass pass(kept.Entries, kept.Rules, DayNumberToDate(static_cast<std::uint16_t>(monday)),
                                  DayNumberToDate(static_cast<std::uint16_t>(monday + 6)));
        for (int d = monday; d < monday + 7; ++d)
            pass.List(kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(d)), context, sink);
        return sink.lines;
    });
}
BENCHMARK(BM_RuleMix_WeekPass)->Arg(0)->Arg(1)->ArgName("rich")->Unit(benchmark::kMicrosecond);

void BM_RuleMix_WeekPerDay(benchmark::State &state)
{
    const ListContext context = Context(ViewChoice::Day);
    const bench::KeptDiary &kept = Kept(state.range(0) != 0);
    const int monday = kYearStart + 102;
    RunBesidePlain(state, monday, 7, [&] {
        CountingSink sink;
        for (int d = monday; d < monday + 7; ++d)
            ListDayEntries(kept.Entries, kept.Rules, kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(d)),
                           context, sink);
        return sink.lines;
    });
}
BENCHMARK(BM_RuleMix_WeekPerDay)->Arg(0)->Arg(1)->ArgName("rich")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tessaryn
