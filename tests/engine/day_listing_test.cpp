#include "engine/day_listing.h"
#include "engine_fixtures.h"
#include "recording_sink.h"

#include <gtest/gtest.h>

#include <random>

namespace tessaryn {
namespace {

using test::Day;
using test::Entry;
using test::RecordingSink;
using test::Repeating;

using Texts = std::vector<std::string>;

const int kToday = Day(2026, 12, 24);

ListContext Context(ViewChoice view = ViewChoice::Day)
{
    ListContext c;
    c.View = view;
    c.Today = static_cast<std::uint16_t>(kToday);
    c.CalendarYear = 2026;
    return c;
}

RecordingSink List(const std::vector<DiaryEntry> &entries, ListTarget target, int day,
                   const ListContext &context = Context())
{
    RecordingSink sink;
    ListDayEntries(entries, target, DayNumberToDate(static_cast<std::uint16_t>(day)), context, sink);
    return sink;
}

std::vector<DiaryEntry> Indexed(std::vector<DiaryEntry> entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

DiaryEntry Timed(int date, int start, std::string text)
{
    DiaryEntry e = Entry(kTimed, date, std::move(text));
    e.StartTime = static_cast<std::uint16_t>(start);
    e.Duration = 30;
    return e;
}

TEST(DayListing, DayViewListsAndOrder)
{
    DiaryEntry erased = Entry(kUntimed, kToday, "erased");
    erased.ItemType = 0;
    DiaryEntry raw;
    raw.ItemType = 9;
    raw.MemoText = "raw";
    const auto entries = Indexed({
        Timed(kToday, 14 * 60, "Late"),
        Timed(kToday, 9 * 60 + 30, "B meeting"),
        Timed(kToday, 9 * 60 + 30, "a meeting"),
        Entry(kUntimed, kToday, "walk"),
        Entry(kAnniversary, kToday, "Anna"),
        Entry(kUntimed, kToday + 1, "tomorrow"),
        Entry(kUntimed, kToday, ""),
        erased,
        raw,
    });
    const RecordingSink sink = List(entries, kDayViewTarget, kToday);
    EXPECT_EQ(sink.Sorted(LineList::DayTimed), (Texts{"09:30 a meeting", "09:30 B meeting", "14:00 Late"}));
    EXPECT_EQ(sink.Sorted(LineList::DayUntimed), (Texts{"Anna", "walk"}));
    EXPECT_EQ(sink.lines.size(), 5u);
    EXPECT_EQ(sink.lines[3].Item.EntryIndex, 3);
    EXPECT_EQ(List(entries, kDayViewTarget, kToday + 1).Sorted(LineList::DayUntimed), (Texts{"tomorrow"}));
}

TEST(DayListing, DisabledDatesAddNothingAnywhere)
{
    DiaryEntry daily = Repeating(kDaily, kToday - 10);
    daily.ItemText = "daily";
    daily.Symbol = 'D';
    daily.ItemFlags |= 0x04;
    daily.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(kToday)};
    const auto entries = Indexed({daily});
    for (const ListTarget target : {kDayViewTarget, ListTarget{TargetKind::MonthCell, 5},
                                    ListTarget{TargetKind::WeekDay, 4}, ListTarget{TargetKind::YearGrid, 10, 3}}) {
        const RecordingSink on = List(entries, target, kToday, Context(ViewChoice::None));
        EXPECT_TRUE(on.lines.empty() && on.cells.empty()) << target;
        const RecordingSink next = List(entries, target, kToday + 1, Context(ViewChoice::None));
        EXPECT_FALSE(next.lines.empty() && next.cells.empty()) << target;
    }
}

TEST(DayListing, TodoDateRules)
{
    DiaryEntry pastWarning = Entry(kTodo, kToday - 3, "past warning");
    DiaryEntry tomorrow = Entry(kTodo, kToday + 1, "tomorrow");
    DiaryEntry undated = Entry(kTodo, kNoDate, "undated");
    undated.DueDate = kNoDate;
    DiaryEntry crossed = Entry(kTodo, kToday - 40, "crossed");
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    DiaryEntry otherList = Entry(kTodo, kToday, "other list");
    otherList.TodoListIndex = 1;
    const auto entries = Indexed({pastWarning, tomorrow, undated, crossed, otherList});

    struct Case {
        const char *name;
        int day;
        Texts expected;
    } cases[] = {
        {"today: every to-do whose warning began, and the undated one", kToday,
         {"crossed", "other list", "past warning", "undated"}},
        {"tomorrow: only the one dated tomorrow", kToday + 1, {"tomorrow"}},
        {"its own past date lists nothing", kToday - 3, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(List(entries, kDayViewTarget, c.day).Sorted(LineList::DayUntimed), c.expected) << c.name;

    // The to-do list shows every to-do of the chosen list, whatever its dates.
    EXPECT_EQ(List(entries, kTodoListTarget, kToday).Sorted(LineList::TodoList),
              (Texts{"crossed", "past warning", "tomorrow", "undated"}));
    ListContext second = Context();
    second.TodoListChoice = 1;
    EXPECT_EQ(List(entries, kTodoListTarget, kToday, second).Sorted(LineList::TodoList), (Texts{"other list"}));

    // A repeating to-do is shown where its rule holds on the day its due date would fall.
    DiaryEntry weekly = Repeating(kWeekly, Day(2026, 12, 1), 1, test::Bytes({0x02, 0}), kNoDate, kTodo);
    weekly.ItemText = "bins";
    weekly.DueDate = static_cast<std::uint16_t>(weekly.ItemDate + 2); // due Thursday, shown from Tuesday
    const auto bins = Indexed({weekly});
    struct RepeatCase {
        const char *name;
        int day;
        std::size_t lines;
    } repeatCases[] = {
        {"Sunday 27th, two days before a Tuesday", Day(2026, 12, 27), 1},
        {"Saturday 26th", Day(2026, 12, 26), 0},
        {"Tuesday 29th itself", Day(2026, 12, 29), 0},
        {"today, after its first date", kToday, 1},
        {"Sunday 20th, before today", Day(2026, 12, 20), 0},
    };
    for (const RepeatCase &c : repeatCases)
        EXPECT_EQ(List(bins, kDayViewTarget, c.day).lines.size(), c.lines) << c.name;
}

TEST(DayListing, ViewFilters)
{
    DiaryEntry crossed = Entry(kUntimed, kToday, "crossed");
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    const auto entries = Indexed({Entry(kTodo, kToday, "todo"), crossed, Timed(kToday, 8 * 60 + 5, "early")});

    EXPECT_EQ(List(entries, {TargetKind::MonthCell, 12}, kToday, Context(ViewChoice::Month)).Sorted(LineList::MonthCell, 12),
              (Texts{"08:05 early"}));
    EXPECT_EQ(List(entries, {TargetKind::WeekDay, 4}, kToday, Context(ViewChoice::Week)).Sorted(LineList::WeekDay, 4),
              (Texts{"    crossed", "    todo", "08:05 early"}));
    ListContext noTodos = Context(ViewChoice::Week);
    noTodos.WeekShowTodos = false;
    EXPECT_EQ(List(entries, {TargetKind::WeekDay, 4}, kToday, noTodos).Sorted(LineList::WeekDay, 4),
              (Texts{"    crossed", "08:05 early"}));
    ListContext dayNoTodos = Context(ViewChoice::Day);
    dayNoTodos.DayShowTodos = false;
    EXPECT_EQ(List(entries, kDayViewTarget, kToday, dayNoTodos).Sorted(LineList::DayUntimed), (Texts{"crossed"}));
    // "none" lets to-dos through; a cell, day or column beyond the views' adds nothing.
    EXPECT_EQ(List(entries, {TargetKind::MonthCell, 1}, kToday, Context(ViewChoice::None)).lines.size(), 2u);
    EXPECT_EQ(List(entries, {TargetKind::MonthCell, 37}, kToday, Context(ViewChoice::None)).lines.size(), 2u);
    EXPECT_EQ(List(entries, {TargetKind::WeekDay, 7}, kToday, Context(ViewChoice::None)).lines.size(), 3u);
    for (const ListTarget target : {ListTarget{TargetKind::MonthCell, 0}, ListTarget{TargetKind::MonthCell, 38},
                                    ListTarget{TargetKind::WeekDay, 0}, ListTarget{TargetKind::WeekDay, 8}})
        EXPECT_EQ(List(entries, target, kToday, Context(ViewChoice::None)).lines.size(), 0u) << target;
}

TEST(DayListing, YearGridBlockAndOverflow)
{
    auto symbol = [](char c, std::string text) {
        DiaryEntry e = Entry(kUntimed, kToday, std::move(text));
        e.Symbol = static_cast<std::uint8_t>(c);
        e.ItemFlags |= 0x04;
        return e;
    };
    DiaryEntry noFlag = symbol('n', "no flag");
    noFlag.ItemFlags &= static_cast<std::uint8_t>(~0x04);
    DiaryEntry blank = symbol(' ', "blank symbol");
    DiaryEntry crossed = symbol('c', "crossed");
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    DiaryEntry timed = Timed(kToday, 600, "timed");
    timed.Duration = 150;
    timed.Symbol = 'T';
    timed.ItemFlags |= 0x04;
    std::vector<DiaryEntry> four =
        Indexed({noFlag, symbol('a', "A"), blank, symbol('b', "B"), crossed, timed, Entry(kTodo, kToday, "todo"),
                 symbol('d', "D")});

    const RecordingSink sink = List(four, {TargetKind::YearGrid, 20, 7}, kToday, Context(ViewChoice::Year));
    using Cell = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(sink.cells.size(), 4u);
    EXPECT_EQ(sink.cells.at({20, 7}), (Cell{std::string("a\0A", 3), 1}));
    EXPECT_EQ(sink.cells.at({20, 8}), (Cell{std::string("b\0B", 3), 3}));
    EXPECT_EQ(sink.cells.at({21, 7}), (Cell{"T\x02timed", 5}));
    EXPECT_EQ(sink.cells.at({21, 8}), (Cell{std::string("d\0D", 3), 7}));

    four.push_back(symbol('e', "E"));
    const RecordingSink full = List(four, {TargetKind::YearGrid, 20, 7}, kToday, Context(ViewChoice::Year));
    for (auto cell : {std::pair{20, 7}, std::pair{20, 8}, std::pair{21, 7}, std::pair{21, 8}})
        EXPECT_EQ(full.cells.at(cell).first, "#");
}

} // namespace
} // namespace tessaryn

namespace tessaryn {
namespace {

bool SameLines(const RecordingSink &a, const RecordingSink &b)
{
    if (a.lines.size() != b.lines.size() || a.cells != b.cells)
        return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].List != b.lines[i].List || a.lines[i].Number != b.lines[i].Number ||
            a.lines[i].Text != b.lines[i].Text || !(a.lines[i].Item == b.lines[i].Item))
            return false;
    return true;
}

// What `pass` adds to the day view's lists on `day`.
RecordingSink PassList(const DayListingPass &pass, int day, const ListContext &context = Context())
{
    RecordingSink sink;
    pass.List(kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(day)), context, sink);
    return sink;
}

TEST(DayListing, APassListsTheFirstAndLastDaysOfEachRange)
{
    const int first = Day(2026, 12, 1);
    const int last = Day(2026, 12, 31);
    const int zeroEnd = Day(2115, 10, 16); // where a repeat end of 0 ends
    const int diaryFirst = Day(1970, 1, 1);
    const int diaryLast = Day(2149, 6, 5);
    struct Row {
        const char *name;
        DiaryEntry entry;
        int passFirst;
        int passLast;
        int day; // a day of the pass
        bool listed;
    };
    auto Disabled = [](DiaryEntry e, std::initializer_list<int> days) {
        for (int d : days)
            e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(d));
        return e;
    };
    const std::vector<Row> rows = {
        {"once, on the first day of the range", Entry(kUntimed, first), first, last, first, true},
        {"once, on the last day of the range", Entry(kUntimed, last), first, last, last, true},
        {"once, the day before the range", Entry(kUntimed, first - 1), first, last, first, false},
        {"once, the day after the range", Entry(kUntimed, last + 1), first, last, last, false},
        {"until on the first day of the range", Repeating(kDaily, first - 10, 1, {}, first), first, last, first, true},
        {"until ends before the range", Repeating(kDaily, first - 10, 1, {}, first - 1), first, last, first, false},
        {"until on the last day of the range", Repeating(kDaily, first - 10, 1, {}, last), first, last, last, true},
        {"starts on the first day of the range", Repeating(kDaily, first), first, last, first, true},
        {"starts on the last day of the range", Repeating(kDaily, last), first, last, last, true},
        {"starts after the range", Repeating(kDaily, last + 1), first, last, last, false},
        {"disabled on the first day of the range", Disabled(Repeating(kDaily, first - 10), {first}), first, last, first, false},
        {"disabled on the last day of the range", Disabled(Repeating(kDaily, first - 10), {last}), first, last, last, false},
        {"disabled on the first day of a week", Disabled(Repeating(kDaily, first - 10), {first}), first, first + 6, first,
         false},
        {"disabled on the last day of a week", Disabled(Repeating(kDaily, first - 10), {first + 6}), first, first + 6,
         first + 6, false},
        {"disabled the day before the range", Disabled(Repeating(kDaily, first - 10), {first - 1}), first, last, first, true},
        {"end 0, on the first day of the range", Repeating(kDaily, zeroEnd - 10, 1, {}, 0), zeroEnd, zeroEnd + 30,
         zeroEnd, true},
        {"end 0 ends before the range", Repeating(kDaily, zeroEnd - 10, 1, {}, 0), zeroEnd + 1, zeroEnd + 30,
         zeroEnd + 1, false},
        {"once, on the diary's first day", Entry(kUntimed, diaryFirst), diaryFirst, diaryFirst + 30, diaryFirst, true},
        {"once, on the diary's last day", Entry(kUntimed, diaryLast), diaryLast - 30, diaryLast, diaryLast, true},
        {"for ever from the diary's first day, on its last day", Repeating(kDaily, diaryFirst), diaryLast - 30,
         diaryLast, diaryLast, true},
        {"a pass over every day, on the diary's first day", Entry(kUntimed, diaryFirst), diaryFirst, diaryLast, diaryFirst, true},
        {"a pass over every day, on the diary's last day", Entry(kUntimed, diaryLast), diaryFirst, diaryLast, diaryLast, true},
    };
    for (const Row &row : rows) {
        const EntryTable table(Indexed({row.entry}));
        const DayListingPass pass(table, DayNumberToDate(static_cast<std::uint16_t>(row.passFirst)),
                                  DayNumberToDate(static_cast<std::uint16_t>(row.passLast)));
        const RecordingSink fromPass = PassList(pass, row.day);
        EXPECT_EQ(!fromPass.lines.empty(), row.listed) << row.name;
        EXPECT_TRUE(SameLines(List(Indexed({row.entry}), kDayViewTarget, row.day), fromPass)) << row.name;
    }
}

TEST(DayListing, NothingFallsBeforeTheDiarysFirstDay)
{
    const auto entries = Indexed({Repeating(kDaily, Day(1970, 1, 1)), Entry(kUntimed, Day(1970, 1, 1))});
    RecordingSink before;
    ListDayEntries(entries, kDayViewTarget, std::chrono::year_month_day{std::chrono::year(1969) / 12 / 31}, Context(),
                   before);
    EXPECT_TRUE(before.lines.empty());
    EXPECT_EQ(List(entries, kDayViewTarget, Day(1970, 1, 1)).lines.size(), 2u);
}

// Keeps the lines as they come and a copy of each list's context, to finish them later.
class KeepingSink : public ListingSink {
public:
    void BeginList(const EntryTable &, const ListContext &context) override { contexts.push_back(context); }
    void AddLine(const ListedLine &line) override { kept.push_back({contexts.size(), line}); }

    std::vector<ListContext> contexts;
    std::vector<std::pair<std::size_t, ListedLine>> kept; // the lists begun before the line, and the line
};

TEST(DayListing, LinesKeptPastTheListingFinishAsListed)
{
    const auto entries = Indexed({Timed(kToday, 9 * 60, "meeting"), Entry(kUntimed, kToday, "walk"),
                                  Entry(kTodo, kToday, "buy paper"), Repeating(kDaily, kToday - 3)});
    const EntryTable table(entries);
    const DayListingPass pass(table, DayNumberToDate(kToday - 7), DayNumberToDate(kToday + 7));
    KeepingSink keeping;
    RecordingSink finished;
    for (const ListTarget target : {kDayViewTarget, ListTarget{TargetKind::WeekDay, 4}, kTodoListTarget}) {
        // Each list's context is gone by the time its lines are finished.
        const auto context = [] {
            ListContext c = Context(ViewChoice::Week);
            c.WeekShowTodos = c.DayShowTodos = true;
            return c;
        };
        pass.List(target, DayNumberToDate(kToday), context(), keeping);
        ListDayEntries(table, target, DayNumberToDate(kToday), context(), keeping);
        pass.List(target, DayNumberToDate(kToday), context(), finished);
        ListDayEntries(table, target, DayNumberToDate(kToday), context(), finished);
    }
    ASSERT_EQ(keeping.contexts.size(), 6u); // once for each list, before its lines
    ASSERT_EQ(keeping.kept.size(), finished.lines.size());
    for (std::size_t i = 0; i < keeping.kept.size(); ++i) {
        const auto &[lists, line] = keeping.kept[i];
        ASSERT_GE(lists, 1u);
        const FinishedLine later = FinishLine(table, keeping.contexts[lists - 1], line);
        EXPECT_EQ(later.Text, finished.lines[i].Text);
        EXPECT_TRUE(later.Item == finished.lines[i].Item) << later.Text;
        EXPECT_EQ(line.Number(), finished.lines[i].Number);
    }
}

TEST(DayListing, APassOverManyDaysListsWhatSingleCallsList)
{
    std::mt19937 rng(2026);
    std::vector<DiaryEntry> entries;
    for (int i = 0; i < 400; ++i) {
        const auto type = static_cast<std::uint8_t>(rng() % 6); // 0 and 5 are not entries
        DiaryEntry e = Repeating(static_cast<std::uint8_t>(rng() % 6), kToday - 400 + static_cast<int>(rng() % 500),
                                 1 + static_cast<int>(rng() % 3),
                                 test::Bytes({static_cast<int>(rng() % 256), static_cast<int>(rng() % 8),
                                              static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                                              static_cast<int>(rng() % 256)}),
                                 rng() % 3 == 0 ? kToday + static_cast<int>(rng() % 100) : kNoDate, type);
        e.ItemType = type;
        e.ItemFlags = static_cast<std::uint8_t>(rng() % 32);
        e.Symbol = static_cast<std::uint8_t>(rng() % 2 ? 'A' + rng() % 26 : ' ');
        e.DueDate = static_cast<std::uint16_t>(e.ItemDate + rng() % 5);
        e.TodoListIndex = static_cast<std::uint8_t>(rng() % 2);
        e.ItemText = rng() % 20 ? "entry " + std::to_string(i) : "";
        if (rng() % 4 == 0)
            e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(kToday + rng() % 20));
        entries.push_back(e);
    }
    entries = Indexed(entries);
    const EntryTable table(entries);
    // 69 days, so that the steps of 3 reach both the first and the last day of the pass.
    const int firstDay = kToday - 30;
    const int lastDay = kToday + 39;
    const DayListingPass pass(table, DayNumberToDate(firstDay), DayNumberToDate(lastDay));
    for (ViewChoice view : {ViewChoice::None, ViewChoice::Day, ViewChoice::Week, ViewChoice::Month, ViewChoice::Year})
        for (bool showTodos : {true, false})
            for (const ListTarget target :
                 {kDayViewTarget, ListTarget{TargetKind::MonthCell, 5}, ListTarget{TargetKind::MonthCell, 30},
                  ListTarget{TargetKind::WeekDay, 1}, ListTarget{TargetKind::WeekDay, 7},
                  ListTarget{TargetKind::YearGrid, 0, 4}, ListTarget{TargetKind::YearGrid, 72, 4}, kTodoListTarget})
                for (int d = firstDay; d <= lastDay; d += 3) {
                    ListContext context = Context(view);
                    context.DayShowTodos = context.WeekShowTodos = showTodos;
                    const RecordingSink single = List(entries, target, d, context);
                    RecordingSink fromPass;
                    pass.List(target, DayNumberToDate(static_cast<std::uint16_t>(d)), context, fromPass);
                    ASSERT_TRUE(SameLines(single, fromPass))
                        << "target " << target << " day " << d << (showTodos ? "" : " without to-dos");
                }
}

} // namespace
} // namespace tessaryn
