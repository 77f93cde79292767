// Every write call of the store brings its compiled rules up to date: after each kind of write
// the rules are exactly those compiled afresh from the records, slot for slot.

#include "engine/ruled_store.h"
#include "tests/engine/engine_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tessaryn {
namespace {

using test::Day;
using test::Entry;
using test::Repeating;

// A weekly series with a disabled date and an alarm, a to-do, a dated entry in the year grid,
// a monthly series, and the trailing empty slot.
DiaryStore SmallStore()
{
    DiaryEntry series = Repeating(kWeekly, Day(2027, 1, 4), 1, test::Bytes({0x01, 0}));
    series.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(Day(2027, 1, 11))};
    series.ItemFlags &= static_cast<std::uint8_t>(~8U); // an alarm
    DiaryEntry marked = Entry(kTimed, Day(2027, 1, 12), "marked");
    marked.ItemFlags |= 4;
    marked.Symbol = 'A';
    std::vector<DiaryEntry> records{series, Entry(kTodo, Day(2027, 1, 15), "to-do"), marked,
                                    Repeating(kMonthlyByDate, Day(2026, 11, 17), 2, test::Bytes({0, 0, 1, 0})),
                                    DiaryEntry{}};
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].RecordIndex = static_cast<std::uint32_t>(i);
    DiaryStore store;
    store.Entries = EntryTable(std::move(records));
    return store;
}

// Record i of `store` changed by `edit`, written back.
void Change(RuledStore &store, std::uint32_t i, const std::function<void(DiaryEntry &)> &edit)
{
    DiaryEntry record = OwnedCopy(store.Entries()[i]);
    edit(record);
    store.Replace(i, std::move(record));
}

TEST(RuledStore, EveryWriteKeepsTheRulesThoseOfTheRecords)
{
    struct Write {
        const char *name;
        std::function<void(RuledStore &)> run;
    };
    const std::vector<Write> writes{
        {"replace: a series' rule changed", [](RuledStore &s) {
             Change(s, 0, [](DiaryEntry &e) {
                 e.RepeatInfo.RepeatKind = kMonthlyByDate;
                 e.RepeatInfo.RepeatDays = test::Bytes({0x10, 0, 0, 0});
             });
         }},
        {"replace: a series ended", [](RuledStore &s) {
             Change(s, 0, [](DiaryEntry &e) { e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(Day(2027, 2, 1)); });
         }},
        {"replace: a dated entry made a to-do", [](RuledStore &s) { Change(s, 2, [](DiaryEntry &e) { e.ItemType = kTodo; }); }},
        {"replace: crossed out", [](RuledStore &s) {
             Change(s, 2, [](DiaryEntry &e) { e.ItemFlags &= static_cast<std::uint8_t>(~2U); });
         }},
        {"replace: the disabled dates cleared", [](RuledStore &s) {
             Change(s, 0, [](DiaryEntry &e) { e.RepeatInfo.Exceptions.clear(); });
         }},
        {"replace: the text emptied", [](RuledStore &s) { Change(s, 1, [](DiaryEntry &e) { e.ItemText.clear(); }); }},
        {"replace: erased to an empty slot", [](RuledStore &s) { s.Replace(3, DiaryEntry{}); }},
        {"replace: the empty slot filled", [](RuledStore &s) { s.Replace(4, Entry(kUntimed, Day(2027, 1, 20))); }},
        {"replace: an alarm disarmed", [](RuledStore &s) { Change(s, 0, [](DiaryEntry &e) { e.AlarmArmed = 0; }); }},
        {"append: an entry", [](RuledStore &s) { s.Append(Repeating(kYearly, Day(2020, 1, 20))); }},
        {"append: an entry, then an empty slot", [](RuledStore &s) {
             s.Append(Entry(kTodo, Day(2027, 3, 1)));
             s.Append(DiaryEntry{});
         }},
        {"truncate: the last entries cut", [](RuledStore &s) { s.Truncate(2); }},
        {"truncate: to nothing", [](RuledStore &s) { s.Truncate(0); }},
        {"truncate, then append in the cut's place", [](RuledStore &s) {
             s.Truncate(1);
             s.Append(Entry(kUntimed, Day(2027, 1, 5)));
         }},
        {"the store replaced whole", [](RuledStore &s) {
             DiaryStore other;
             other.Entries = EntryTable{Entry(kTodo, Day(2027, 1, 2)), Entry(kTimed, Day(2027, 1, 3))};
             s.ReplaceStore(std::move(other));
         }},
    };
    for (const Write &write : writes) {
        RuledStore store(SmallStore());
        ASSERT_TRUE(store.Rules().Slots() == RuleIndex(store.Entries()).Slots()) << "as made";
        write.run(store);
        EXPECT_TRUE(store.Rules().Slots() == RuleIndex(store.Entries()).Slots()) << write.name;
        EXPECT_EQ(store.Rules().DisabledKeys(), RuleIndex(store.Entries()).DisabledKeys()) << write.name;
    }
}

// A copy is a value: writing to it leaves the original's records and rules as they were.
TEST(RuledStore, ACopyWrittenLeavesTheOriginal)
{
    const RuledStore original(SmallStore());
    RuledStore copy = original;
    copy.Replace(0, Entry(kUntimed, Day(2027, 1, 6), "copy"));
    copy.Truncate(2);
    EXPECT_TRUE(copy.Rules().Slots() == RuleIndex(copy.Entries()).Slots());
    EXPECT_EQ(original.Entries().size(), 5u);
    EXPECT_TRUE(original.Rules().Slots() == RuleIndex(original.Entries()).Slots());
    EXPECT_EQ(original.Rules().Slots().front().Rule.Kind, kWeekly);
}

} // namespace
} // namespace tessaryn
