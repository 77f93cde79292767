// What a move or a copy of an entry's line to another day writes, for each kind of entry and
// each repeat-save choice, and the moves that write nothing.

#include "editor/entry_moves.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tessaryn::editor
