// The compiled rules kept beside a table follow every write to the records: after each kind of
// change the editor makes, written through the store that keeps them, every fill from the kept
// rules lists exactly what rules compiled afresh list.

#include "engine/day_listing.h"
#include "engine/ruled_store.h"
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
void ExpectFillsMatchTheRecords(const EntryTable &table, const RuleIndex &rules, const char *step)
{
    ListContext context;
    context.View = ViewChoice::Day;
    context.Today = static_cast<std::uint16_t>(Day(2027, 1, 10));
    const int first = Day(2027, 1, 1);
    const int last = Day(2027, 2, 28);
    const DayListingPass kept(table, rules, DayNumberToDate(first), DayNumberToDate(last));
    const DayListingPass fresh(table, DayNumberToDate(first), DayNumberToDate(last));
    for (int d = first; d <= last; ++d) {
        const auto date = DayNumberToDate(static_cast<std::uint16_t>(d));
        for (const ListTarget target : {kDayViewTarget, ListTarget{TargetKind::MonthCell, 3},
                                        ListTarget{TargetKind::WeekDay, 2}, ListTarget{TargetKind::YearGrid, 0, 4},
                                        kTodoListTarget}) {
            test::RecordingSink fromKept, fromPass, fromFresh, fromFreshPass;
            ListDayEntries(table, rules, target, date, context, fromKept);
            kept.List(target, date, context, fromPass);
            ListDayEntries(table, target, date, context, fromFresh);
            fresh.List(target, date, context, fromFreshPass);
            ASSERT_EQ(Lines(fromKept), Lines(fromFresh)) << step << ", day " << d << ", target " << target;
            ASSERT_EQ(fromKept.cells, fromFresh.cells) << step << ", day " << d << ", target " << target;
            ASSERT_EQ(Lines(fromPass), Lines(fromFresh)) << step << ", day " << d << ", target " << target;
            ASSERT_EQ(Lines(fromFreshPass), Lines(fromFresh)) << step << ", day " << d;
        }
    }
    // The rules are exactly those compiled afresh, slot for slot.
    ASSERT_TRUE(rules.Slots() == RuleIndex(table).Slots()) << step;
    ASSERT_EQ(rules.DisabledKeys(), RuleIndex(table).DisabledKeys()) << step;
}

DiaryStore StoreOf(std::vector<DiaryEntry> records)
{
    DiaryStore store;
    store.Entries = EntryTable(std::move(records));
    return store;
}

// A store of `records` written through its write calls.
struct WrittenTable {
    RuledStore Store;

    explicit WrittenTable(std::vector<DiaryEntry> records) : Store(StoreOf(std::move(records))) {}
    const EntryTable &Table() const { return Store.Entries(); }
    // Record i changed by `change`.
    template <typename Edit>
    void Change(std::size_t i, Edit change)
    {
        DiaryEntry record = OwnedCopy(Table()[i]);
        change(record);
        Store.Replace(static_cast<std::uint32_t>(i), std::move(record));
    }
    void Append(DiaryEntry record) { Store.Append(std::move(record)); }
    void Truncate(std::size_t n) { Store.Truncate(n); }
    void Expect(const char *step) const { ExpectFillsMatchTheRecords(Table(), Store.Rules(), step); }
};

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
    WrittenTable t(SmallDiary());
    t.Expect("loaded");

    t.Change(0, [](DiaryEntry &e) { e.ItemDate = static_cast<std::uint16_t>(Day(2027, 1, 18)); });
    t.Expect("first date moved");
    t.Change(1, [](DiaryEntry &e) { e.RepeatInfo.RepeatDays = test::Bytes({0, 0x10, 0, 0}); }); // the 13th
    t.Expect("rule bytes changed");
    t.Change(1, [](DiaryEntry &e) {
        e.RepeatInfo.RepeatKind = kMonthlyByDay;
        e.RepeatInfo.RepeatDays = test::Bytes({0, 0, 0x10, 0, 0});
    });
    t.Expect("rule kind changed");
    t.Change(5, [](DiaryEntry &e) {
        e.RepeatInfo.RepeatInterval = 0;
        e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(Day(2027, 1, 20));
    });
    t.Expect("interval and end changed");
    t.Change(2, [](DiaryEntry &e) { e.ItemFlags |= 1; });
    t.Expect("repeat switched off");
    t.Change(3, [](DiaryEntry &e) { e.ItemFlags &= static_cast<std::uint8_t>(~2U); });
    t.Expect("crossed out");
    t.Change(0, [](DiaryEntry &e) { e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(Day(2027, 1, 25))); });
    t.Expect("a date disabled");
    t.Change(4, [](DiaryEntry &e) { e.DueDate = static_cast<std::uint16_t>(Day(2027, 2, 2)); });
    t.Expect("to-do due later");

    // Added in the empty slot, and a new empty slot after it.
    const std::size_t slot = t.Table().size() - 1;
    t.Change(slot, [&](DiaryEntry &e) {
        e = Repeating(kWeekly, Day(2027, 1, 5), 2, test::Bytes({0x02, 0}));
        e.RecordIndex = static_cast<std::uint32_t>(slot);
    });
    t.Append(DiaryEntry{});
    t.Expect("added");
    // A series split: the old part ends, the rest starts anew.
    DiaryEntry rest = OwnedCopy(t.Table()[0]);
    t.Change(0, [](DiaryEntry &e) { e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(Day(2027, 1, 31)); });
    rest.ItemDate = static_cast<std::uint16_t>(Day(2027, 2, 1));
    rest.ItemText = "moved on";
    t.Append(rest);
    t.Expect("split");
    t.Change(3, [](DiaryEntry &e) { e = DiaryEntry{}; });
    t.Expect("erased");
    t.Change(2, [](DiaryEntry &e) { e.ItemText.clear(); });
    t.Expect("text emptied");
    t.Truncate(t.Table().size() - 1);
    t.Expect("the split undone");

    WrittenTable copy = t;
    copy.Change(5, [](DiaryEntry &e) { e.ItemDate = static_cast<std::uint16_t>(Day(2027, 2, 10)); });
    copy.Expect("a copy changed");
    t.Expect("its original");
}

// A record read from the table is a value: keeping it across a write neither changes the table
// nor goes stale, and the fill sees exactly what was written.
TEST(RuleSlots, ARecordHeldAcrossAWriteChangesNothingBehindTheRules)
{
    WrittenTable t(SmallDiary());
    DiaryEntry held = t.Table()[3];
    t.Expect("read");
    held.ItemDate = static_cast<std::uint16_t>(Day(2027, 1, 13)); // changes only the copy
    t.Expect("a held copy changed");
    EXPECT_EQ(t.Table()[3].ItemDate, Day(2027, 1, 12));
    t.Change(3, [&](DiaryEntry &e) { e = held; });
    t.Expect("the copy written");
    EXPECT_EQ(held.ItemText, "once"); // still readable after the write
}

} // namespace
} // namespace tessaryn
