// The year planner over two diaries of 10,000 entries, the large generated file (a third of its
// entries repeat) and one in which four in five repeat: a build for a year the tables do not
// hold yet, the window's fill on a change of year, and painting the whole planner.
//
//   year_view_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/large_diary.h"
#include "bench/mixed_diary.h"
#include "data/diary_store.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "views/year_view.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace tessaryn {
namespace {

constexpr std::size_t kEntries = 10000;

enum Diary { kLargeDiary, kMostlyRepeating };

std::vector<DiaryEntry> Entries(std::int64_t diary)
{
    return diary == kLargeDiary ? bench::MakeLargeDiaryEntries(kEntries) : bench::MixedStore(static_cast<int>(kEntries));
}

// The large diary's entries lie between 1994 and early 2026; the other's over the ten years
// before the end of 2026. 2020 lies within both, 2026 at the end of both.
void BM_YearCellsBuild(benchmark::State &state)
{
    const EntryTable entries(Entries(state.range(0)));
    const RuleIndex rules(entries);
    ListContext context;
    context.View = ViewChoice::Year;
    context.Today = test::kTestToday;
    views::YearCells cells;
    for (auto _ : state) {
        cells.Invalidate();
        benchmark::DoNotOptimize(cells.Fill(static_cast<int>(state.range(1)), entries, rules, context));
    }
}
BENCHMARK(BM_YearCellsBuild)
    ->ArgsProduct({{kLargeDiary, kMostlyRepeating}, {2020, 2026}})
    ->ArgNames({"mostlyRepeating", "year"})
    ->Unit(benchmark::kMillisecond);

struct YearWindow {
    explicit YearWindow(std::int64_t diary)
    {
        test::LoadEntries(session, Entries(diary));
        session.SetView(ViewChoice::Year);
        session.SetShownDate(QDate(2020, 6, 15));
        view.Fill();
    }
    test::TestServices services;
    session::Session session{services.Services()};
    views::YearView view{session};
};

// The window's fill on a change of year: the year steps to the next and back each time.
void BM_YearViewFillNewYear(benchmark::State &state)
{
    YearWindow window(state.range(0));
    int step = 1;
    for (auto _ : state) {
        window.session.SetShownDate(window.session.ShownDate().addYears(step));
        step = -step;
        window.view.FillYear();
    }
}
BENCHMARK(BM_YearViewFillNewYear)->Arg(kLargeDiary)->Arg(kMostlyRepeating)->ArgName("mostlyRepeating")->Unit(benchmark::kMillisecond);

// Every cell of the planner of 2020 drawn.
void BM_YearPlannerPaint(benchmark::State &state)
{
    YearWindow window(state.range(0));
    views::PlannerGrid *planner = window.view.planner;
    QImage image(planner->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        planner->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_YearPlannerPaint)->Arg(kLargeDiary)->Arg(kMostlyRepeating)->ArgName("mostlyRepeating")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaryn
