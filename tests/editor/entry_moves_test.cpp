// What a move or a copy of an entry's line to another day writes, for each kind of entry and
// each repeat-save choice, and the moves that write nothing.

#include "editor/entry_moves.h"

#include "data/date_rules.h"
#include "engine/repeat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tessaryn::editor {
namespace {

constexpr std::uint16_t kDay = 20811; // Thursday 24 December 2026

DiaryEntry Single(std::uint8_t type)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = kDay;
    e.ItemFlags = 0x1B; // no repeat, active, no alarm, no memo
    e.ItemText = "Dentist";
    e.StartTime = 9 * 60;
    e.Duration = 45;
    e.SlotTime = kNoSlot;
    e.FilePos = 300;
    return e;
}

// Daily from ten days before kDay to ten days after, one day disabled on either side of kDay.
DiaryEntry Series()
{
    DiaryEntry e = Single(kTimed);
    e.ItemFlags = 0x1A;
    e.ItemDate = kDay - 10;
    e.RepeatInfo.RepeatKind = kDaily;
    e.RepeatInfo.RepeatEnd = kDay + 10;
    e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay - 5, kDay + 5};
    return e;
}

std::vector<std::uint16_t> Disabled(const DiaryEntry &e) { return e.RepeatInfo.Exceptions.vec(); }

TEST(MoveWritesTest, WhatEachMoveWrites)
{
    struct Case {
        const char *name;
        DiaryEntry record;
        std::uint16_t from, to;
        RepeatSaveChoice choice;
        // The record replaced in place, and the one appended after it, if any.
        std::function<void(DiaryEntry &)> replaced;
        std::optional<std::function<void(DiaryEntry &)>> appended;
    };
    DiaryEntry todo = Single(kTodo);
    todo.DueDate = kDay + 3;
    DiaryEntry undated = Single(kTodo);
    undated.ItemDate = kNoDate;
    undated.DueDate = kNoDate;
    // Weekly on Monday and Wednesday, weeks from Sunday (the mask's eighth bit as the file had it).
    DiaryEntry weekly = Series();
    weekly.RepeatInfo.RepeatKind = kWeekly;
    weekly.RepeatInfo.RepeatDays = {static_cast<char>(0x80 | 0x01 | 0x04), 6};
    const Case cases[] = {
        {"a weekly series, all of it, turns its weekdays", weekly, kDay, kDay + 6, RepeatSaveChoice::All,
         [](DiaryEntry &e) {
             e.ItemDate = kDay - 4;
             e.RepeatInfo.RepeatEnd = kDay + 16;
             e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay + 1, kDay + 11};
             e.RepeatInfo.RepeatDays = {static_cast<char>(0x80 | 0x40 | 0x02), 5}; // Sunday and Tuesday, from Saturday
         },
         std::nullopt},
        {"a timed entry keeps its times", Single(kTimed), kDay, kDay + 2, RepeatSaveChoice::All,
         [](DiaryEntry &e) { e.ItemDate = kDay + 2; }, std::nullopt},
        // A single entry takes the day it is dropped on, whatever day its line stood on.
        {"a to-do shown on a later day", todo, kDay + 1, kDay - 1, RepeatSaveChoice::All,
         [](DiaryEntry &e) {
             e.ItemDate = kDay - 1;
             e.DueDate = kDay + 2; // three days after, as before
         },
         std::nullopt},
        {"an undated to-do", undated, kDay, kDay + 1, RepeatSaveChoice::All,
         [](DiaryEntry &e) { e.ItemDate = e.DueDate = kDay + 1; }, std::nullopt},
        {"a series, all of it", Series(), kDay, kDay + 2, RepeatSaveChoice::All,
         [](DiaryEntry &e) {
             e.ItemDate = kDay - 8;
             e.RepeatInfo.RepeatEnd = kDay + 12;
             e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay - 3, kDay + 7};
         },
         std::nullopt},
        {"a series, just this one", Series(), kDay, kDay + 2, RepeatSaveChoice::JustThisOne,
         [](DiaryEntry &e) { e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay - 5, kDay + 5, kDay}; },
         [](DiaryEntry &e) {
             e = Single(kTimed);
             e.ItemDate = kDay + 2;
         }},
        {"a series, this and all future", Series(), kDay, kDay - 1, RepeatSaveChoice::ThisAndFuture,
         [](DiaryEntry &e) { e.RepeatInfo.RepeatEnd = kDay - 1; },
         [](DiaryEntry &e) {
             e = Series();
             e.ItemDate = kDay - 1;
             e.RepeatInfo.RepeatEnd = kDay + 9;
             e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay - 6, kDay + 4};
         }},
        {"a series, this and all previous", Series(), kDay, kDay + 1, RepeatSaveChoice::ThisAndPrevious,
         [](DiaryEntry &e) { e.ItemDate = kDay + 1; },
         [](DiaryEntry &e) {
             e = Series();
             e.ItemDate = kDay - 9;
             e.RepeatInfo.RepeatEnd = kDay + 1;
             e.RepeatInfo.Exceptions = std::vector<std::uint16_t>{kDay - 4, kDay + 6};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EntryTable entries{Single(kUntimed), c.record, DiaryEntry{}};
        const std::optional<RecordWrites> writes = MoveWrites(entries, 1, c.from, c.to, c.choice);
        ASSERT_TRUE(writes.has_value());
        DiaryEntry replaced = c.record;
        c.replaced(replaced);
        replaced.AlarmArmed = 1; // a written record rings again
        ASSERT_EQ(writes->Replaced.size(), 1u);
        EXPECT_EQ(writes->Replaced[0].first, 1u);
        EXPECT_EQ(writes->Replaced[0].second, replaced);
        ASSERT_EQ(writes->Appended.size(), c.appended ? 1u : 0u);
        if (c.appended) {
            DiaryEntry appended;
            (*c.appended)(appended);
            appended.RecordIndex = 3;
            appended.FilePos = 0;
            appended.AlarmArmed = 1;
            EXPECT_EQ(writes->Appended[0], appended);
        }
    }
}

TEST(MoveWritesTest, MovesThatWriteNothing)
{
    DiaryEntry full = Series();
    full.RepeatInfo.Exceptions = std::vector<std::uint16_t>(kMaxExceptions, kDay - 20);
    DiaryEntry early = Series();
    early.ItemDate = 3;
    const struct {
        const char *name;
        DiaryEntry record;
        std::uint16_t to;
        RepeatSaveChoice choice;
    } cases[] = {
        {"an empty slot", DiaryEntry{}, kDay + 1, RepeatSaveChoice::All},
        {"to no date of the diary", Single(kTimed), kNoDate, RepeatSaveChoice::All},
        {"a series whose first date would fall before 1970", early, 0, RepeatSaveChoice::All},
        {"just this one, with 255 disabled dates", full, kDay + 1, RepeatSaveChoice::JustThisOne},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MoveWrites(EntryTable{c.record}, 0, kDay, c.to, c.choice).has_value());
    }
    EXPECT_FALSE(MoveWrites(EntryTable{Single(kTimed)}, 1, kDay, kDay + 1, RepeatSaveChoice::All).has_value());
}

TEST(MoveWritesTest, ASeriesCopiedToADayIsASingleEntry)
{
    DiaryEntry todo = Series();
    todo.ItemType = kTodo;
    todo.DueDate = kDay - 8; // due two days after its first date
    const std::optional<DiaryEntry> copy = SingleEntryOn(todo, kDay + 30, 7);
    ASSERT_TRUE(copy.has_value());
    EXPECT_FALSE(copy->Repeats());
    EXPECT_EQ(copy->ItemDate, kDay + 30);
    EXPECT_EQ(copy->DueDate, kDay + 32);
    EXPECT_TRUE(Disabled(*copy).empty());
    EXPECT_EQ(copy->RecordIndex, 7u);
    EXPECT_EQ(copy->StartTime, 9 * 60);
    EXPECT_EQ(copy->ItemText, "Dentist");
    EXPECT_FALSE(SingleEntryOn(DiaryEntry{}, kDay, 7).has_value());
}

std::uint16_t Date(int y, unsigned m, unsigned d)
{
    return DateToDayNumber(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d});
}

// How many of the records show on `day` (a repeating one unless the day is disabled).
int Shown(std::uint16_t day, const EntryTable &entries)
{
    int shown = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DiaryEntry e = entries[i];
        if (!e.IsEntry())
            continue;
        const auto &off = e.RepeatInfo.Exceptions;
        shown += e.Repeats() ? OccursOn(day, e) && std::find(off.begin(), off.end(), day) == off.end()
                             : e.ItemDate == day;
    }
    return shown;
}

// A series dragged with its rule: the line lands on the day it is dropped on, the other dates
// move as the rule now says, and a monthly day that would leave the month refuses the move.
TEST(MoveWritesTest, ASeriesDraggedTakesItsRuleAlong)
{
    struct Case {
        const char *name;
        std::uint8_t kind;
        int interval;
        std::string rules;
        std::uint16_t start, from, to;
        RepeatSaveChoice choice;
        std::vector<std::uint16_t> shown, gone; // after the move; empty when refused
    };
    const std::string mondayThursday{static_cast<char>(0x09), 0};
    const std::string fifteenth = DayOfMonthMask(15), twentyEighth = DayOfMonthMask(28), thirtieth = DayOfMonthMask(30);
    const std::string secondTuesday = WeekdayOccurrenceMask(1, 1), lastFriday = WeekdayOccurrenceMask(4, 4);
    const Case cases[] = {
        {"every third day, within the month", kDaily, 3, "", Date(2027, 1, 17), Date(2027, 1, 20), Date(2027, 1, 22),
         RepeatSaveChoice::All, {Date(2027, 1, 19), Date(2027, 1, 25)}, {Date(2027, 1, 17), Date(2027, 1, 23)}},
        {"every third day, across the month end", kDaily, 3, "", Date(2027, 1, 17), Date(2027, 1, 29), Date(2027, 2, 2),
         RepeatSaveChoice::All, {Date(2027, 1, 21), Date(2027, 2, 5)}, {Date(2027, 1, 29), Date(2027, 2, 1)}},
        {"weekly, within the month", kWeekly, 1, mondayThursday, Date(2027, 1, 18), Date(2027, 1, 21), Date(2027, 1, 22),
         RepeatSaveChoice::All, {Date(2027, 1, 26), Date(2027, 1, 29)}, {Date(2027, 1, 25), Date(2027, 1, 28)}},
        {"every other week, across the month end", kWeekly, 2, mondayThursday, Date(2027, 1, 18), Date(2027, 3, 29),
         Date(2027, 4, 1), RepeatSaveChoice::All, {Date(2027, 1, 21), Date(2027, 1, 24), Date(2027, 4, 4), Date(2027, 4, 15)},
         {Date(2027, 3, 29), Date(2027, 4, 12), Date(2027, 4, 8)}},
        {"monthly on the 15th, within the month", kMonthlyByDate, 1, fifteenth, Date(2027, 1, 15), Date(2027, 3, 15),
         Date(2027, 3, 18), RepeatSaveChoice::All, {Date(2027, 1, 18), Date(2027, 4, 18)}, {Date(2027, 4, 15)}},
        {"monthly on the 28th, to the 31st: months without it have none", kMonthlyByDate, 1, twentyEighth,
         Date(2027, 1, 28), Date(2027, 3, 28), Date(2027, 3, 31), RepeatSaveChoice::All, {Date(2027, 5, 31)},
         {Date(2027, 4, 28), Date(2027, 4, 30), Date(2027, 5, 1)}},
        {"monthly on the 15th, this and all future", kMonthlyByDate, 1, fifteenth, Date(2027, 1, 15), Date(2027, 3, 15),
         Date(2027, 3, 18), RepeatSaveChoice::ThisAndFuture, {Date(2027, 2, 15), Date(2027, 4, 18)},
         {Date(2027, 3, 15), Date(2027, 4, 15)}},
        {"monthly on the 30th, moved by 3: refused", kMonthlyByDate, 1, thirtieth, Date(2027, 1, 30), Date(2027, 3, 30),
         Date(2027, 4, 2), RepeatSaveChoice::All, {}, {}},
        {"monthly on the 30th, this and all previous across the month end: refused", kMonthlyByDate, 1, thirtieth,
         Date(2027, 1, 30), Date(2027, 3, 30), Date(2027, 4, 2), RepeatSaveChoice::ThisAndPrevious, {}, {}},
        {"2nd Tuesday to the Wednesday after", kMonthlyByDay, 1, secondTuesday, Date(2027, 1, 12), Date(2027, 2, 9),
         Date(2027, 2, 10), RepeatSaveChoice::All, {Date(2027, 3, 10), Date(2027, 1, 13)}, {Date(2027, 3, 9)}},
        {"2nd Tuesday a week on is the 3rd", kMonthlyByDay, 2, secondTuesday, Date(2027, 1, 12), Date(2027, 3, 9),
         Date(2027, 3, 16), RepeatSaveChoice::All, {Date(2027, 5, 18)}, {Date(2027, 5, 11), Date(2027, 4, 20)}},
        {"last Friday to the Monday after, in the next month: refused", kMonthlyByDay, 1, lastFriday,
         Date(2027, 1, 29), Date(2027, 1, 29), Date(2027, 2, 1), RepeatSaveChoice::All, {}, {}},
        {"yearly, within the month", kYearly, 1, "", Date(2027, 3, 10), Date(2029, 3, 10), Date(2029, 3, 12),
         RepeatSaveChoice::All, {Date(2027, 3, 12), Date(2030, 3, 12)}, {Date(2030, 3, 10)}},
        {"every other year, across the month end", kYearly, 2, "", Date(2027, 1, 31), Date(2029, 1, 31),
         Date(2029, 2, 1), RepeatSaveChoice::All, {Date(2027, 2, 1), Date(2031, 2, 1)}, {Date(2031, 1, 31)}},
        {"yearly on 28 February to 29 February: refused", kYearly, 1, "", Date(2027, 2, 28), Date(2028, 2, 28),
         Date(2028, 2, 29), RepeatSaveChoice::All, {}, {}},
        {"every third day, this and all previous", kDaily, 3, "", Date(2027, 1, 17), Date(2027, 1, 20),
         Date(2027, 1, 21), RepeatSaveChoice::ThisAndPrevious, {Date(2027, 1, 18), Date(2027, 1, 23), Date(2027, 1, 26)},
         {Date(2027, 1, 20), Date(2027, 1, 22)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiaryEntry series = Single(kUntimed);
        series.ItemFlags = 0x1A;
        series.ItemDate = c.start;
        series.RepeatInfo.RepeatKind = c.kind;
        series.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(c.interval - 1);
        series.RepeatInfo.RepeatEnd = kNoDate;
        series.RepeatInfo.RepeatDays = c.rules;
        ASSERT_TRUE(OccursOn(c.from, series));
        EntryTable entries{series, DiaryEntry{}};
        const std::optional<RecordWrites> writes = MoveWrites(entries, 0, c.from, c.to, c.choice);
        const bool refused = c.shown.empty();
        EXPECT_EQ(SeriesCanFollow(series, c.from, c.to), !refused);
        ASSERT_EQ(writes.has_value(), !refused);
        if (refused) {
            // "Just this one" is what can still be done.
            EXPECT_TRUE(MoveWrites(entries, 0, c.from, c.to, RepeatSaveChoice::JustThisOne).has_value());
            continue;
        }
        ApplyWrites(entries, *writes);
        EXPECT_EQ(Shown(c.to, entries), 1) << "the dropped day";
        for (std::uint16_t day : c.shown)
            EXPECT_EQ(Shown(day, entries), 1) << "day " << day;
        for (std::uint16_t day : c.gone)
            EXPECT_EQ(Shown(day, entries), 0) << "day " << day;
    }
}

} // namespace
} // namespace tessaryn::editor
