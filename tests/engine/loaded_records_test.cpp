// A loaded diary's records stay in the file image: reads, walks and fills keep nothing, and a
// write keeps just the record written.

#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "tests/data/diary_bytes.h"
#include "tests/engine/recording_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

namespace tessaryn {
namespace {

// 4 October 2024 as a day number; a constant, so that sums such as kFirstDay + 14 are dates too.
constexpr auto kFirstDay = static_cast<std::uint16_t>(
    std::chrono::sys_days{std::chrono::year{2024} / 10 / 4}.time_since_epoch().count());

// One untimed entry a day for 60 days, every tenth with an alarm, and a weekly entry with a
// disabled date.
std::vector<DiaryEntry> Records()
{
    std::vector<DiaryEntry> records;
    for (int i = 0; i < 60; ++i) {
        DiaryEntry e = test::Untimed(static_cast<std::uint16_t>(kFirstDay + i), "Day " + std::to_string(i));
        if (i % 10 == 0) {
            e.ItemFlags &= ~0x08U;
            e.AlarmOffset = 1439 - 9 * 60;
            e.AlarmSound = std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
        }
        records.push_back(e);
    }
    DiaryEntry weekly = test::Untimed(kFirstDay, "Weekly");
    weekly.ItemFlags &= ~0x01U;
    weekly.RepeatInfo.RepeatKind = kDaily;
    weekly.RepeatInfo.RepeatInterval = 6; // every seventh day
    weekly.RepeatInfo.RepeatEnd = kNoDate;
    weekly.RepeatInfo.Exceptions = {kFirstDay + 14};
    records.push_back(weekly);
    return records;
}

void ListDay(const EntryTable &table, int d, test::RecordingSink &sink)
{
    ListContext context;
    context.View = ViewChoice::Day;
    ListDayEntries(table, kDayViewTarget, DayNumberToDate(static_cast<std::uint16_t>(d)), context, sink);
}

TEST(LoadedRecords, ReadsWalksAndFillsKeepNothing)
{
    const ParsedDiary diary = test::ParseOk(test::Build(Records()));
    const EntryTable &table = diary.Entries;
    EXPECT_EQ(table.WrittenCount(), 0u);

    // A save, the rules compiled for the fills, and a walk in order read every record.
    EXPECT_EQ(test::ParseOk(test::Build(table)).Entries, table);
    EXPECT_EQ(RuleIndex(table).Slots().size(), 61u);
    std::size_t entries = 0;
    for (const DiaryEntry &e : table)
        entries += e.IsEntry() ? 1 : 0;
    EXPECT_EQ(entries, 61u);

    // The day view of day 7 lists its own entry and the weekly one.
    test::RecordingSink day7;
    ListDay(table, kFirstDay + 7, day7);
    EXPECT_EQ(day7.Sorted(LineList::DayUntimed), (std::vector<std::string>{"Day 7", "Weekly"}));
    // On the disabled date the weekly entry adds no line.
    test::RecordingSink day14;
    ListDay(table, kFirstDay + 14, day14);
    EXPECT_EQ(day14.Sorted(LineList::DayUntimed), (std::vector<std::string>{"Day 14"}));

    // A read is the record as a walk reads it, the same each time.
    EXPECT_EQ(table[30], *std::next(table.begin(), 30));
    EXPECT_EQ(table[30].AlarmOffset, 1439 - 9 * 60);
    EXPECT_EQ(table[60].RepeatInfo.Exceptions, (std::vector<std::uint16_t>{kFirstDay + 14}));
    EXPECT_EQ(table.WrittenCount(), 0u); // browsing costs nothing
}

TEST(LoadedRecords, AChangeIsWhatTheNextSaveWritesAndTheRestIsAsLoaded)
{
    ParsedDiary diary = test::ParseOk(test::Build(Records()));
    DiaryEntry third = OwnedCopy(diary.Entries[3]);
    third.ItemText = "Changed";
    diary.Entries.Replace(3, third);
    DiaryEntry weekly = diary.Entries[60];
    weekly.RepeatInfo.Exceptions.push_back(kFirstDay + 21);
    diary.Entries.Replace(60, weekly);
    EXPECT_EQ(diary.Entries.WrittenCount(), 2u);

    std::vector<DiaryEntry> expected = Records();
    expected[3].ItemText = "Changed";
    expected[60].RepeatInfo.Exceptions = {kFirstDay + 14, kFirstDay + 21};
    EXPECT_EQ(test::Build(diary.Entries), test::Build(expected));
}

TEST(LoadedRecords, AFileOfTheSmallestRecordsKeepsNoneDecoded)
{
    // Two-byte records of every kind the reader keeps: entries, repeat records, organiser
    // records and unused slots.
    test::Bytes file = test::Header();
    for (int i = 0; i < 1000; ++i)
        for (const int type : {1, 2, 3, 4, 5, 6, 15})
            test::AddRecord(file, static_cast<std::uint8_t>(type), {});
    const ParsedDiary diary = test::ParseOk(file);
    const EntryTable &table = diary.Entries;
    EXPECT_EQ(table.size(), 6 * 1000u + 1);
    EXPECT_EQ(diary.RepeatRecords.size(), 1000u + 1);
    EXPECT_TRUE(RuleIndex(table).Slots().empty()); // no text, so no list shows them
    test::RecordingSink sink;
    ListDay(table, kNoDate - 1, sink);
    EXPECT_EQ(table.WrittenCount(), 0u);

    // Each still reads as its fields cut short: every missing byte 0xFF.
    const DiaryEntry timed = table[0];
    EXPECT_EQ(timed.ItemType, kTimed);
    EXPECT_EQ(timed.ItemDate, 0xFFFF);
    EXPECT_EQ(timed.ItemFlags, 0xFF);
    EXPECT_TRUE(timed.ItemText.empty());
    EXPECT_EQ(diary.RepeatRecords[0].RepeatOwner, 0xFFFFFFFFU);
}

} // namespace
} // namespace tessaryn
