// The compiled rules kept with the store follow every change to the records: after each kind
// of change the editor makes, every fill from them lists exactly what a fresh walk of the
// records lists.

#include "engine/day_listing.h"
#include "tests/engine/engine_fixtures.h"
#include "tests/engine/recording_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tessaryn {
namespace {

using test::Day;
using test::Entry;
using test::Repeating;

using Listed = std::vector<std::tuple<int, int, std::string, DayItem>>;

Listed Lines(const test::RecordingSink &sink)
{
    Listed lines;
    for (const auto &l : sink.lines)
        lines.emplace_back(static_cast<int>(l.List), l.Number, l.Text, l.Item);
    return lines;
}

// Every day of January and February 2027 for the day view, a week day, a month cell, the to-do
// list and a year column, from the kept rules (single days and a pass) and from the records.
void ExpectFillsMatchTheRecords(const EntryTable &table, const char *step)
{
    ListContext context;
    context.View = ViewChoice::Day;
    context.Today = static_cast<std::uint16_t>(Day(2027, 1, 10));
    const int first = Day(2027, 1, 1);
    const int last = Day(2027, 2, 28);
    const DayListingPass kept(table, first, last);
    const std::vector<DiaryEntry> records = table.ToVector();
    const DayListingPass fresh(records, first, last);
    for (int d = first; d <= last; ++d) {
        const auto date = DayNumberToDate(static_cast<std::uint16_t>(d));
        const auto day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
        const auto month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
        for (const int t : {0, 3, 101, 1000, static_cast<int>(kTargetTodoList)}) {
            const auto target = static_cast<std::uint16_t>(t);
            test::RecordingSink fromKept, fromPass, fromRecords;
            ListDayEntries(table, target, 4, day, month, 2027, context, fromKept);
            kept.List(target, 4, day, month, 2027, context, fromPass);
            ListDayEntries(records, target, 4, day, month, 2027, context, fromRecords);
            ASSERT_EQ(Lines(fromKept), Lines(fromRecords)) << step << ", day " << d << ", target " << target;
            ASSERT_EQ(fromKept.cells, fromRecords.cells) << step << ", day " << d << ", target " << target;
            ASSERT_EQ(Lines(fromPass), Lines(fromRecords)) << step << ", day " << d << ", target " << target;
            test::RecordingSink fromFreshPass;
            fresh.List(target, 4, day, month, 2027, context, fromFreshPass);
            ASSERT_EQ(Lines(fromFreshPass), Lines(fromRecords)) << step << ", day " << d;
        }
    }
}

std::vector<DiaryEntry> SmallDiary()
{
    std::vector<DiaryEntry> entries = {
        Repeating(kWeekly, Day(2026, 12, 7), 1, test::Bytes({0x01, 0})),        // Mondays
        Repeating(kMonthlyByDate, Day(2026, 11, 17), 1, test::Bytes({0, 0, 1, 0})), // the 17th
        Repeating(kYearly, Day(2020, 1, 20)),
        Entry(kUntimed, Day(2027, 1, 12), "once"),
        Entry(kTodo, Day(2027, 1, 15), "to-do"),
        Repeating(kDaily, Day(2027, 1, 3), 3, {}, kNoDate, kTimed),
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
        entries[i].ItemFlags |= 4; // a symbol, so they take places in the year grid
        entries[i].Symbol = 'A';
    }
    entries.emplace_back(); // the store's empty slot
    return entries;
}

TEST(RuleSlots, EveryChangeIsSeenByTheNextFill)
{
    EntryTable table(SmallDiary());
    ExpectFillsMatchTheRecords(table, "loaded");

    table[0].ItemDate = static_cast<std::uint16_t>(Day(2027, 1, 18));
    ExpectFillsMatchTheRecords(table, "first date moved");
    table[1].RepeatInfo.RepeatDays = test::Bytes({0, 0x10, 0, 0}); // the 13th instead
    ExpectFillsMatchTheRecords(table, "rule bytes changed");
    table[1].RepeatInfo.RepeatKind = kMonthlyByDay;
    table[1].RepeatInfo.RepeatDays = test::Bytes({0, 0, 0x10, 0, 0});
    ExpectFillsMatchTheRecords(table, "rule kind changed");
    table[5].RepeatInfo.RepeatInterval = 0;
    table[5].RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(Day(2027, 1, 20));
    ExpectFillsMatchTheRecords(table, "interval and end changed");
    table[2].ItemFlags |= 1;
    ExpectFillsMatchTheRecords(table, "repeat switched off");
    table[3].ItemFlags &= static_cast<std::uint8_t>(~2U);
    ExpectFillsMatchTheRecords(table, "crossed out");
    table[0].RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(Day(2027, 1, 25)));
    ExpectFillsMatchTheRecords(table, "a date disabled");
    table[4].DueDate = static_cast<std::uint16_t>(Day(2027, 2, 2));
    ExpectFillsMatchTheRecords(table, "to-do due later");

    // Added in the empty slot, and a new empty slot after it.
    table.back() = Repeating(kWeekly, Day(2027, 1, 5), 2, test::Bytes({0x02, 0}));
    table.back().RecordIndex = static_cast<std::uint32_t>(table.size() - 1);
    table.emplace_back();
    ExpectFillsMatchTheRecords(table, "added");
    // A series split: the old part ends, the rest starts anew.
    DiaryEntry rest = table[0];
    table[0].RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(Day(2027, 1, 31));
    rest.ItemDate = static_cast<std::uint16_t>(Day(2027, 2, 1));
    rest.ItemText = "moved on";
    table.back() = rest;
    ExpectFillsMatchTheRecords(table, "split");
    table[3] = DiaryEntry{};
    ExpectFillsMatchTheRecords(table, "erased");
    table[2].ItemText.clear();
    ExpectFillsMatchTheRecords(table, "text emptied");

    EntryTable copy = table;
    copy[5].ItemDate = static_cast<std::uint16_t>(Day(2027, 2, 10));
    ExpectFillsMatchTheRecords(copy, "a copy changed");
    ExpectFillsMatchTheRecords(table, "its original");
    table = SmallDiary();
    ExpectFillsMatchTheRecords(table, "replaced whole");
}

} // namespace
} // namespace tessaryn
