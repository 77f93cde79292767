// The week view's fill over a large diary: the listing of its seven days in one pass over the
// store, the same listing made one full walk a day, and the whole window's fill (titles, day
// numbers, the seven owner-drawn lists sorted and fitted) on Qt's offscreen platform.

#include "bench/counting_sink.h"
#include "bench/large_view_session.h"
#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "engine/view_targets.h"
#include "platform/dialogs.h"
#include "platform/diary_file.h"
#include "platform/program_launcher.h"
#include "platform/qt_dates.h"
#include "views/week_view.h"

#include <benchmark/benchmark.h>


namespace tessaryn {
namespace {

const int kToday = DaysSinceEpoch(std::chrono::year{2026} / 12 / 24);

// The Mondays of the weeks filled: one among the diary's dated entries, and the week of the
// screens' today, past the last dated entry, where only repeats and to-dos fall.
const std::chrono::year_month_day kWeeks[] = {std::chrono::year{2025} / 3 / 3, std::chrono::year{2026} / 12 / 21};

ListContext WeekContext(bool todos)
{
    ListContext context;
    context.View = ViewChoice::Week;
    context.WeekShowTodos = todos;
    context.Today = static_cast<std::uint16_t>(kToday);
    context.CalendarYear = 2026;
    return context;
}

using bench::CountingSink;

void ListDay(const DayListingPass *pass, int day, const ListContext &context,
             ListingSink &sink)
{
    const auto date = DayNumberToDate(static_cast<std::uint16_t>(day));
    if (pass != nullptr)
        pass->List(WeekTarget(date), date, context, sink);
    else
        ListDayEntries(bench::KeptViewDiary().Entries, bench::KeptViewDiary().Rules, WeekTarget(date), date, context,
                       sink);
}

// Arguments: the week (0 in the dated entries, 1 past them), "Show Todos" (0, 1).
void BM_WeekListingOnePass(benchmark::State &state)
{
    const int monday = DaysSinceEpoch(kWeeks[state.range(0)]);
    const ListContext context = WeekContext(state.range(1) != 0);
    for (auto _ : state) {
        CountingSink sink;
        const DayListingPass pass(bench::KeptViewDiary().Entries, bench::KeptViewDiary().Rules,
                                  kWeeks[state.range(0)],
                                  DayNumberToDate(static_cast<std::uint16_t>(monday + 6)));
        for (int day = monday; day < monday + 7; ++day)
            ListDay(&pass, day, context, sink);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_WeekListingOnePass)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"week", "todos"})->Unit(benchmark::kMicrosecond);

// For comparison: seven full walks of the store, one a day.
void BM_WeekListingWalkPerDay(benchmark::State &state)
{
    const int monday = DaysSinceEpoch(kWeeks[state.range(0)]);
    const ListContext context = WeekContext(state.range(1) != 0);
    for (auto _ : state) {
        CountingSink sink;
        for (int day = monday; day < monday + 7; ++day)
            ListDay(nullptr, day, context, sink);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_WeekListingWalkPerDay)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"week", "todos"})->Unit(benchmark::kMicrosecond);

// The window's FillWeek, as the main window calls it for the week view.
void BM_WeekViewFill(benchmark::State &state)
{
    bench::LargeViewSession fixture(static_cast<std::uint16_t>(kToday), ViewChoice::Week);
    session::Session &session = fixture.session;
    session.SetWeekShowTodos(state.range(1) != 0);
    session.SetShownDate(platform::FromDayNumber(static_cast<std::uint16_t>(DaysSinceEpoch(kWeeks[state.range(0)]) + 3)));
    views::WeekView week(session);
    for (auto _ : state)
        week.FillWeek();
    int lines = 0;
    for (const views::EntryList *list : week.dayLists)
        lines += list->count();
    state.counters["lines"] = lines;
}
BENCHMARK(BM_WeekViewFill)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"week", "todos"})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tessaryn
