// The year planner over a large diary: a build for a year the tables do not hold yet, the same
// as the window makes it on a change of year, and painting the whole planner.

#include "bench/large_diary.h"
#include "data/diary_store.h"
#include "platform/window_fonts.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "views/year_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

namespace tessaryn {
namespace {

constexpr std::size_t kEntries = 10000;

// A year wholly inside the diary's dates, and the year of its last entries.
void BM_YearCellsBuild(benchmark::State &state)
{
    const std::vector<DiaryEntry> entries = bench::MakeLargeDiaryEntries(kEntries);
    ListContext context;
    context.View = ViewChoice::Year;
    context.Today = test::kTestToday;
    views::YearCells cells;
    for (auto _ : state) {
        cells.Invalidate();
        benchmark::DoNotOptimize(cells.Fill(static_cast<int>(state.range(0)), entries, context));
    }
}
BENCHMARK(BM_YearCellsBuild)->Arg(2020)->Arg(2026)->ArgName("year")->Unit(benchmark::kMillisecond);

struct YearWindow {
    YearWindow()
    {
        session.Store().Entries = bench::MakeLargeDiaryEntries(kEntries);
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
    YearWindow window;
    int step = 1;
    for (auto _ : state) {
        window.session.SetShownDate(window.session.ShownDate().addYears(step));
        step = -step;
        window.view.FillYear();
    }
}
BENCHMARK(BM_YearViewFillNewYear)->Unit(benchmark::kMillisecond);

// Every cell of the planner drawn, at the screen's pixel density.
void BM_YearPlannerPaint(benchmark::State &state)
{
    YearWindow window;
    views::PlannerGrid *planner = window.view.planner;
    QImage image(planner->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        planner->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_YearPlannerPaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaryn

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tessaryn::platform::InstallWindowFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
