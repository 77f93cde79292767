#include "data/entry_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessaryn {
namespace {

// A record written to the table reads back whole: each case changes one field from a blank
// record, so a field the read leaves out names itself.
TEST(EntryTable, AWrittenRecordReadsBackEveryField)
{
    const struct Case {
        const char *field;
        std::function<void(DiaryEntry &)> set;
    } cases[] = {
        {"ItemType", [](DiaryEntry &e) { e.ItemType = kTodo; }},
        {"ItemFlags", [](DiaryEntry &e) { e.ItemFlags = 0x12; }},
        {"Symbol", [](DiaryEntry &e) { e.Symbol = 'Q'; }},
        {"TextStyle", [](DiaryEntry &e) { e.TextStyle = 0x21; }},
        {"ItemDate", [](DiaryEntry &e) { e.ItemDate = 20001; }},
        {"SlotTime", [](DiaryEntry &e) { e.SlotTime = 600; }},
        {"StartTime", [](DiaryEntry &e) { e.StartTime = 615; }},
        {"Duration", [](DiaryEntry &e) { e.Duration = 45; }},
        {"DueDate", [](DiaryEntry &e) { e.DueDate = 20010; }},
        {"TodoListIndex", [](DiaryEntry &e) { e.TodoListIndex = 3; }},
        {"TodoPriority", [](DiaryEntry &e) { e.TodoPriority = 0x24; }},
        {"RepeatKind", [](DiaryEntry &e) { e.RepeatInfo.RepeatKind = kMonthlyByDay; }},
        {"RepeatInterval", [](DiaryEntry &e) { e.RepeatInfo.RepeatInterval = 2; }},
        {"RepeatEnd", [](DiaryEntry &e) { e.RepeatInfo.RepeatEnd = 20100; }},
        {"RepeatEntryType", [](DiaryEntry &e) { e.RepeatInfo.RepeatEntryType = kRepeatRecord; }},
        {"RepeatDays", [](DiaryEntry &e) { e.RepeatInfo.RepeatDays = {'\x01', '\x05'}; }},
        {"RepeatOwner", [](DiaryEntry &e) { e.RepeatInfo.RepeatOwner = 0x1234; }},
        {"Exceptions", [](DiaryEntry &e) { e.RepeatInfo.Exceptions = {20007, 20014}; }},
        {"ItemText", [](DiaryEntry &e) { e.ItemText = "Caf\xE9"; }},
        {"FilePos", [](DiaryEntry &e) { e.FilePos = 0x400; }},
        {"TodoExtra", [](DiaryEntry &e) { e.TodoExtra = 7; }},
        {"RecordIndex", [](DiaryEntry &e) { e.RecordIndex = 9; }},
        {"AnniBaseYear", [](DiaryEntry &e) { e.AnniBaseYear = 1970; }},
        {"AnniDisplay", [](DiaryEntry &e) { e.AnniDisplay = 2; }},
        {"AlarmArmed", [](DiaryEntry &e) { e.AlarmArmed = 1; }},
        {"AlarmOffset", [](DiaryEntry &e) { e.AlarmOffset = 30; }},
        {"AlarmSound", [](DiaryEntry &e) { e.AlarmSound = std::string("\x02\x00", 2); }},
        {"MemoText", [](DiaryEntry &e) { e.MemoText = "Bring the cake"; }},
    };
    for (const Case &c : cases) {
        DiaryEntry record;
        c.set(record);
        ASSERT_NE(record, DiaryEntry{}) << c.field;
        EntryTable table;
        table.Append(record);
        table.Replace(0, record);
        EXPECT_EQ(table[0], record) << c.field;
        EXPECT_EQ(*table.begin(), record) << c.field;
    }
}

// A read of a written record borrows its texts and disabled dates from the table.
TEST(EntryTable, AReadOfAWrittenRecordBorrowsItsArrays)
{
    DiaryEntry record;
    record.ItemType = kUntimed;
    record.ItemText = "Tea";
    record.MemoText = "Green";
    record.RepeatInfo.Exceptions = {20007};
    const EntryTable table{record};
    const DiaryEntry read = table[0];
    EXPECT_FALSE(read.ItemText.owns());
    EXPECT_FALSE(read.MemoText.owns());
    EXPECT_FALSE(read.RepeatInfo.Exceptions.owns());
    EXPECT_EQ(read.ItemText.data(), table[0].ItemText.data());
}

TEST(EntryTable, EqualToATableOrVectorOfTheSameRecords)
{
    DiaryEntry a;
    a.ItemText = "a";
    DiaryEntry b;
    b.ItemText = "b";
    const EntryTable table{a, b};
    EXPECT_EQ(table, (EntryTable{a, b}));
    EXPECT_EQ(table, (std::vector<DiaryEntry>{a, b}));
    EXPECT_FALSE(table == (EntryTable{a}));
    EXPECT_FALSE(table == (std::vector<DiaryEntry>{b, a}));
}

} // namespace
} // namespace tessaryn
