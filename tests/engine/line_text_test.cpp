#include "engine/day_listing.h"
#include "engine/line_text.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using test::Day;
using test::Entry;
using test::Repeating;

const int kToday = Day(2026, 12, 24); // a Thursday

ListContext Context(int calendarYear = 2026)
{
    ListContext c;
    c.Today = static_cast<std::uint16_t>(kToday);
    c.CalendarYear = calendarYear;
    return c;
}

TEST(LineText, TimedNoteIsTheTimeRange)
{
    DiaryEntry e = Entry(kTimed, kToday);
    e.StartTime = 9 * 60;
    e.Duration = 90;
    EXPECT_EQ(FillDayItem(e, kToday, kDayViewTarget, Context()).LineNote, "09:00-10:30 ");
    // Past midnight the end is read on the next day's clock.
    e.StartTime = 21 * 60;
    e.Duration = 240;
    EXPECT_EQ(FillDayItem(e, kToday, kDayViewTarget, Context()).LineNote, "21:00-01:00 ");
    e.Duration = 180;
    EXPECT_EQ(FillDayItem(e, kToday, kDayViewTarget, Context()).LineNote, "21:00-00:00 ");
}

TEST(LineText, AnniversaryNotes)
{
    struct Case {
        const char *name;
        int base, display, year;
        const char *note;
    } cases[] = {
        {"base and elapsed", 1950, 3, 1999, " (1950,49 years)"},
        {"elapsed", 1950, 2, 1999, " (49 years)"},
        {"base", 1950, 1, 1999, " (1950)"},
        {"none", 1950, 0, 1999, ""},
        {"base year later than the calendar's", 2030, 2, 1999, " (0 years)"},
        {"no base year", 0, 3, 1999, ""},
    };
    for (const Case &c : cases) {
        DiaryEntry e = Entry(kAnniversary, Day(1950, 5, 1));
        e.AnniBaseYear = static_cast<std::uint16_t>(c.base);
        e.AnniDisplay = static_cast<std::uint8_t>(c.display);
        // The years count from the main calendar's year, not the listed day's.
        EXPECT_EQ(FillDayItem(e, Day(2026, 5, 1), kDayViewTarget, Context(c.year)).LineNote, c.note) << c.name;
    }
}

TEST(LineText, RelativeDayText)
{
    struct Case {
        const char *name;
        int offset;
        int mode;
        const char *text;
    } cases[] = {
        {"automatic, tomorrow", 1, 0, "(Tomorrow)"},
        {"automatic, today", 0, 0, "(Today)"},
        {"automatic, yesterday", -1, 0, "(Yesterday)"},
        {"automatic, in 5 days", 5, 0, "(next Tue)"},
        {"automatic, in 7 days", 7, 0, "(next Thu)"},
        {"automatic, 2 days ago", -2, 0, "(last Tue)"},
        {"automatic, 9 days ago", -9, 0, "(15/12/2026)"},
        {"automatic, in 8 days", 8, 0, "(01/01/2027)"},
        {"date", 1, 1, "(25/12/2026)"},
        {"days, yesterday", -1, 2, "(-1 day)"},
        {"days, in 3", 3, 2, "(3 days)"},
        {"days, today", 0, 2, "(0 days)"},
        {"none", 3, 3, ""},
        {"mode 4 sets nothing", 3, 4, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelativeDayText(kToday + c.offset, kToday, static_cast<std::uint8_t>(c.mode << 4 | 5),
                                  EnglishLocale()),
                  c.text)
            << c.name;
}

TEST(LineText, TodoNotes)
{
    DiaryEntry dated = Entry(kTodo, kToday - 2, "dated");
    dated.DueDate = static_cast<std::uint16_t>(kToday + 1);
    EXPECT_EQ(FillDayItem(dated, kToday, kDayViewTarget, Context()).LineNote, "(Tomorrow)");

    DiaryEntry crossed = dated;
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02); // ItemDate is the day it was crossed out
    EXPECT_EQ(FillDayItem(crossed, kToday, kDayViewTarget, Context()).LineNote, "(last Tue)");

    DiaryEntry undated = Entry(kTodo, kNoDate, "undated");
    EXPECT_EQ(FillDayItem(undated, kToday, kDayViewTarget, Context()).LineNote, "");

    DiaryEntry weekly = Repeating(kWeekly, Day(2026, 12, 1), 1, test::Bytes({0x02, 0}), kNoDate, kTodo);
    weekly.DueDate = static_cast<std::uint16_t>(weekly.ItemDate + 3);
    weekly.TodoPriority = 0x10; // show the date
    // Listed on Saturday 26th the note is the coming Tuesday; the to-do list uses today instead.
    EXPECT_EQ(FillDayItem(weekly, Day(2026, 12, 26), kDayViewTarget, Context()).LineNote, "(29/12/2026)");
    EXPECT_EQ(FillDayItem(weekly, Day(2026, 12, 26), kTodoListTarget, Context()).LineNote, "(22/12/2026)");

    // A rule that has no occurrence due by today: the search finds nothing.
    const DiaryEntry later = Repeating(kDaily, kToday + 10, 1, {}, kNoDate, kTodo);
    EXPECT_EQ(FillDayItem(later, kToday, kTodoListTarget, Context()).LineNote, "?");
}

TEST(LineText, IconsAndStyle)
{
    DiaryEntry todo = Entry(kTodo, kToday);
    todo.TodoPriority = 0x22; // priority 3
    todo.ItemFlags = 0x02;    // repeats, alarm, memo
    DayItem item = FillDayItem(todo, kToday, kDayViewTarget, Context());
    EXPECT_EQ(item.TypeImage, IconId::Priority3);
    EXPECT_EQ(item.RepeatImage, IconId::Chevron);
    EXPECT_EQ(item.AlarmImage, IconId::Bell);
    EXPECT_EQ(item.MemoImage, IconId::Memo);

    todo.TodoPriority = 0x0C; // priority 13 has no picture
    todo.ItemFlags = 0x00;    // crossed out wins over repeats
    item = FillDayItem(todo, kToday, kDayViewTarget, Context());
    EXPECT_EQ(item.TypeImage, IconId::Clear);
    EXPECT_EQ(item.RepeatImage, IconId::Crossed);
    EXPECT_EQ(LineFontStyle(item), (FontStyle{false, false, false, true}));

    DiaryEntry plain = Entry(kUntimed, kToday);
    plain.TextStyle = 0x21;
    item = FillDayItem(plain, kToday, kDayViewTarget, Context());
    EXPECT_EQ(item.TypeImage, IconId::Clear);
    EXPECT_EQ(item.RepeatImage, IconId::Clear);
    EXPECT_EQ(item.AlarmImage, IconId::Clear);
    EXPECT_EQ(item.MemoImage, IconId::Clear);
    EXPECT_EQ(LineFontStyle(item), (FontStyle{true, true, false, false}));
    EXPECT_EQ(FillDayItem(Entry(kAnniversary, kToday), kToday, kDayViewTarget, Context()).TypeImage, IconId::Candle);
}

TEST(LineText, SortOrderIgnoresCase)
{
    EXPECT_TRUE(LineTextLess("apple", "Banana"));
    EXPECT_TRUE(LineTextLess("Apple", "banana"));
    EXPECT_FALSE(LineTextLess("banana", "Apple"));
    EXPECT_TRUE(LineTextLess("09:30 a", "09:30 B"));
    EXPECT_TRUE(LineTextLess("09:30 B", "14:00 a"));
    EXPECT_TRUE(LineTextLess("\xE9" "a", "\xC9" "b")); // accented letters fold too
    EXPECT_TRUE(LineTextLess("ab", "abc"));
}

TEST(LineText, SplitTextsAndTheirSortKeysOrderAsTheJoinedTexts)
{
    // A text split anywhere compares as the joined text does, and its sort key, then its own
    // bytes, give the same order.
    const std::string texts[] = {"apple", "Apple", "APPLE", "Banana", "ab", "abc", "\xE9" "a", "\xC9" "b", "\xC9" "a",
                                 "\xFF", "\x9F", "\xF7", "\xD7", "{", "[", "_", "", "09:30 a", "09:30 B", "14:00 a",
                                 "09:30 Dentist, Dr B", "09:30 dentist, Dr A", std::string("ab\0c", 4), "ab\x01"};
    auto split = [](const std::string &text, std::size_t at) {
        at = std::min(at, text.size());
        return SplitLineText{std::string_view(text).substr(0, at), std::string_view(text).substr(at)};
    };
    for (const std::string &a : texts)
        for (const std::string &b : texts) {
            const bool less = LineTextLess(a, b);
            for (std::size_t at : {0, 1, 6, 100}) {
                const int c = CompareLineTexts(split(a, at), split(b, 6 - std::min<std::size_t>(at, 6)));
                EXPECT_EQ(c < 0, less) << a << " / " << b << " split at " << at;
                EXPECT_EQ(c == 0, a == b) << a << " / " << b;
            }
            std::string x, y;
            AppendLineSortKey(split(a, 3), x);
            AppendLineSortKey(split(b, 0), y);
            EXPECT_EQ(x != y ? x < y : a < b, less) << a << " / " << b;
        }
}

TEST(LineText, ListExtentIsTheWidestLine)
{
    std::uint16_t widest = 999;
    const std::uint16_t widths[] = {120, 300, 80};
    std::optional<int> extent;
    for (int i = 0; i < 3; ++i) {
        extent = UpdateListExtent(widest, widths[i], i, 3);
        if (i < 2) {
            EXPECT_FALSE(extent);
        }
    }
    EXPECT_EQ(extent, 300);
}

} // namespace
} // namespace tessaryn
