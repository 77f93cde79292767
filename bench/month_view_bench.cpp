// The month view's fill over the large generated diary: the listing as the window makes it (one
// pass over the store for the whole month), the same listing with one walk of the store per day
// for comparison, and the whole window's fill with its 37 cell lists on the offscreen platform.
//
//   month_view_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/counting_sink.h"
#include "bench/large_view_session.h"
#include "data/date_rules.h"
#include "data/locale_format.h"
#include "engine/day_listing.h"
#include "engine/view_targets.h"
#include "platform/dialogs.h"
#include "platform/diary_file.h"
#include "platform/program_launcher.h"
#include "views/month_view.h"

#include <benchmark/benchmark.h>


namespace tessaryn {
namespace {

using bench::CountingSink;

// The months measured: one in the middle of the diary's years and the last one it fills.
std::chrono::year_month Month(std::int64_t which)
{
    return which == 0 ? std::chrono::year{2010} / std::chrono::June : std::chrono::year{2026} / std::chrono::January;
}

ListContext MonthContext(std::chrono::year_month month)
{
    ListContext context;
    context.View = ViewChoice::Month;
    context.CalendarYear = static_cast<int>(month.year());
    context.Today = static_cast<std::uint16_t>(DaysSinceEpoch(month.year() / month.month() / std::chrono::day{15}));
    return context;
}

void BM_MonthFillOnePass(benchmark::State &state)
{
    const std::chrono::year_month month = Month(state.range(0));
    const ListContext context = MonthContext(month);
    const int days = static_cast<int>(static_cast<unsigned>((month / std::chrono::last).day()));
    for (auto _ : state) {
        CountingSink sink;
        const DayListingPass pass(bench::KeptViewDiary().Entries, bench::KeptViewDiary().Rules,
                                  month / std::chrono::day{1}, std::chrono::year_month_day{month / std::chrono::last});
        for (int day = 1; day <= days; ++day) {
            const auto date = month / std::chrono::day{static_cast<unsigned>(day)};
            pass.List(MonthCellTarget(date), date, context, sink);
        }
        benchmark::DoNotOptimize(sink.lines);
        state.counters["lines"] = static_cast<double>(sink.lines);
    }
}
BENCHMARK(BM_MonthFillOnePass)->Arg(0)->Arg(1)->ArgName("month")->Unit(benchmark::kMicrosecond);

void BM_MonthFillWalkPerDay(benchmark::State &state)
{
    const std::chrono::year_month month = Month(state.range(0));
    const ListContext context = MonthContext(month);
    const int days = static_cast<int>(static_cast<unsigned>((month / std::chrono::last).day()));
    for (auto _ : state) {
        CountingSink sink;
        for (int day = 1; day <= days; ++day) {
            const auto date = month / std::chrono::day{static_cast<unsigned>(day)};
            ListDayEntries(bench::KeptViewDiary().Entries, bench::KeptViewDiary().Rules, MonthCellTarget(date), date,
                           context, sink);
        }
        benchmark::DoNotOptimize(sink.lines);
    }
}
BENCHMARK(BM_MonthFillWalkPerDay)->Arg(0)->Arg(1)->ArgName("month")->Unit(benchmark::kMicrosecond);

// The window itself: clearing and filling the 37 cells, the week column, colours and focus.
void BM_MonthViewFill(benchmark::State &state)
{
    const std::chrono::year_month month = Month(state.range(0));
    const std::chrono::year_month_day day = month / std::chrono::day{15};
    bench::LargeViewSession fixture(static_cast<std::uint16_t>(DaysSinceEpoch(day)), ViewChoice::Month);
    views::MonthView view(fixture.session);
    view.show();
    long lines = 0;
    for (auto _ : state) {
        view.FillMonth();
        lines = 0;
        for (int cell = 1; cell <= views::MonthView::kCells; ++cell)
            lines += view.CellList(cell)->count();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_MonthViewFill)->Arg(0)->Arg(1)->ArgName("month")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tessaryn
