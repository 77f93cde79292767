// The day view of one very busy day: 100,000 entries on a single date. Opening it is the fill
// (listing, sorting, fitting the lists) and the first painting; then the timed list is scrolled
// to its last line and painted again. Runs on Qt's offscreen platform.

#include "bench/large_diary.h"
#include "data/date_rules.h"
#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "platform/clock.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "views/day_view.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace tessaryn {
namespace {

constexpr std::size_t kEntries = 100000;
const std::uint16_t kBusyDay = static_cast<std::uint16_t>(DaysSinceEpoch(std::chrono::year{2026} / 12 / 24));

// The large diary's entries, all moved to the busy day and none repeating, so every one lists.
const std::vector<DiaryEntry> &Diary()
{
    static const std::vector<DiaryEntry> entries = [] {
        std::vector<DiaryEntry> all = bench::MakeLargeDiaryEntries(kEntries);
        for (DiaryEntry &e : all)
            if (e.IsEntry()) {
                e.ItemDate = kBusyDay;
                e.ItemFlags |= 1U << kFlagNoRepeat | 1U << kFlagActive;
            }
        return all;
    }();
    return entries;
}

struct BusyDay {
    BusyDay()
    {
        services.clock.Set({kBusyDay, 10 * 60, 0});
        // Opened from its file, as the program opens a diary: the records are read from the image.
        ParseResult parsed = ParseDiary(BuildDiaryImage(EntryTable(Diary())).Bytes);
        test::LoadEntries(session, std::move(parsed.Diary.Entries));
        session.SetView(ViewChoice::Day);
        session.SetShownDate(platform::FromDayNumber(kBusyDay));
    }
    test::TestServices services;
    session::Session session{services.Services()};
};

int Lines(const views::DayView &day)
{
    return day.timedList->count() + day.untimedList->count() + day.todoList->count();
}

// The window's fill alone, as moving to the day does it.
void BM_BusyDayFill(benchmark::State &state)
{
    BusyDay busy;
    views::DayView day(busy.session);
    for (auto _ : state)
        day.FillDayView();
    state.counters["lines"] = Lines(day);
}
BENCHMARK(BM_BusyDayFill)->Unit(benchmark::kMillisecond);

// The window opened on the day: made, filled and painted, then scrolled to the end of the timed
// list and painted there.
void BM_BusyDayOpenAndScroll(benchmark::State &state)
{
    BusyDay busy;
    int lines = 0;
    for (auto _ : state) {
        auto day = std::make_unique<views::DayView>(busy.session);
        day->FillDayView();
        day->show();
        day->repaint();
        QCoreApplication::processEvents();
        day->timedList->scrollToBottom();
        day->untimedList->scrollToBottom();
        day->repaint();
        QCoreApplication::processEvents();
        lines = Lines(*day);
        state.PauseTiming();
        day.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_BusyDayOpenAndScroll)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaryn
