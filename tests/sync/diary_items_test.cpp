// The diary's records as the sync sees them: fingerprints that survive the trip through a
// calendar, and records linked back to the state's items after the diary changed elsewhere.

#include "exchange/ical_export.h"
#include "exchange/ical_import.h"
#include "exchange/memo_text.h"
#include "sync/diary_items.h"

#include <gtest/gtest.h>

namespace tessaryn::sync {
namespace {

constexpr std::uint16_t kDay = 20000; // 4 October 2024

DiaryEntry Entry(const char *text, std::uint8_t type = kUntimed, std::uint16_t day = kDay)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.Symbol = 'X';
    e.ItemDate = day;
    e.SlotTime = type == kTimed ? 0 : kNoSlot;
    e.StartTime = type == kTimed ? 9 * 60 : 0;
    e.Duration = type == kTimed ? 60 : 0;
    e.ItemText = text;
    return e;
}

DiaryEntry Empty() { return DiaryEntry{}; }

// The state a sync leaves for `records`: one item per entry, its UID the entry's text.
SyncState StateOf(const std::vector<DiaryEntry> &records)
{
    SyncState state;
    for (const DiaryEntry &e : records)
        if (e.IsEntry())
            state.Items.push_back({e.ItemText.str(), "/c/" + e.ItemText.str() + ".ics", "e", EntryFingerprint(e)});
    return state;
}

TEST(EntryFingerprint, IsTheSameAfterTheTripThroughACalendarAndChangesWithTheContent)
{
    DiaryStore store;
    store.TodoListNames = {"Todo", "Work"};
    DiaryEntry todo = Entry("Report", kTodo);
    todo.DueDate = kDay + 3;
    todo.TodoListIndex = 1;
    DiaryEntry memo = Entry("Dentist", kTimed);
    memo.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
    memo.MemoText = exchange::MemoFromPlainText("Bring the card");
    for (const DiaryEntry &e : {Entry("Dentist", kTimed), todo, memo, Entry("Birthday", kAnniversary)}) {
        const exchange::ExportResult one = exchange::ExportEntry(store, e, "u@example", 0);
        const exchange::ImportResult back = exchange::ImportCalendar(one.Text, store.TodoListNames);
        ASSERT_EQ(back.Entries.size(), 1U) << one.Text;
        EXPECT_EQ(EntryFingerprint(back.Entries[0]), EntryFingerprint(e)) << one.Text;
        EXPECT_EQ(EntryFingerprint(e).size(), 32U);

        DiaryEntry moved = e; // its place and the armed state are no content
        moved.RecordIndex = 7;
        moved.FilePos = 1234;
        moved.AlarmArmed = 1;
        EXPECT_EQ(EntryFingerprint(moved), EntryFingerprint(e));
        DiaryEntry later = e;
        ++later.ItemDate;
        DiaryEntry renamed = e;
        renamed.ItemText = std::string(e.ItemText) + "!";
        DiaryEntry otherList = e;
        otherList.TodoListIndex = 0;
        EXPECT_NE(EntryFingerprint(later), EntryFingerprint(e));
        EXPECT_NE(EntryFingerprint(renamed), EntryFingerprint(e));
        if (e.ItemType == kTodo)
            EXPECT_NE(EntryFingerprint(otherList), EntryFingerprint(e));
    }
}

TEST(MatchRecords, LinksTheRecordsOfADiaryChangedElsewhere)
{
    const DiaryEntry a = Entry("A"), b = Entry("B", kTimed), c = Entry("C"), d = Entry("D");
    const SyncState state = StateOf({a, b, c});
    const struct {
        const char *Name;
        std::vector<DiaryEntry> Records;
        std::vector<std::string> Uids;
    } cases[]{
        {"as synced", {a, b, c, Empty()}, {"A", "B", "C", ""}},
        {"moved", {c, a, b, Empty()}, {"C", "A", "B", ""}},
        {"one added between", {a, d, b, c, Empty()}, {"A", "", "B", "C", ""}},
        {"one erased to a slot", {a, Empty(), c, Empty()}, {"A", "", "C", ""}},
        {"one removed and the rest moved up", {b, c, Empty()}, {"B", "C", ""}},
        {"one changed", {a, Entry("B", kTimed, kDay + 1), c, Empty()}, {"A", "", "C", ""}},
    };
    for (const auto &t : cases)
        EXPECT_EQ(MatchRecords(state, EntryTable(t.Records)).Uids, t.Uids) << t.Name;
}

TEST(MatchRecords, LinksAlikeEntriesOneToOne)
{
    const DiaryEntry a = Entry("Lunch");
    SyncState two = StateOf({a});
    two.Items.push_back({"Lunch 2", "/c/2.ics", "e", EntryFingerprint(a)});
    EXPECT_EQ(MatchRecords(two, EntryTable({a, a, Empty()})).Uids, (std::vector<std::string>{"Lunch", "Lunch 2", ""}));
    EXPECT_EQ(MatchRecords(two, EntryTable({a, Empty()})).Uids, (std::vector<std::string>{"Lunch", ""}));
    EXPECT_EQ(MatchRecords(StateOf({a}), EntryTable({a, a})).Uids, (std::vector<std::string>{"Lunch", ""}));
}

TEST(MatchRecords, LinksAnItemOfSeveralRecordsOnlyWhereAllAreFound)
{
    const DiaryEntry first = Entry("Course", kTimed, kDay), second = Entry("Course", kTimed, kDay + 7);
    SyncState state;
    state.Items.push_back(
        {"course", "/c/course.ics", "e", ItemFingerprint({EntryFingerprint(second), EntryFingerprint(first)})});
    const EntryTable both({second, Entry("Other"), first, Empty()});
    EXPECT_EQ(MatchRecords(state, both).Uids, (std::vector<std::string>{"course", "", "course", ""}));
    const DiaryItems items = ItemsOf(both, MatchRecords(state, both));
    ASSERT_EQ(items.Items.size(), 2U);
    EXPECT_EQ(items.Items[0].Uid, "course");
    EXPECT_EQ(items.Items[0].Fingerprint, state.Items[0].Fingerprint);
    EXPECT_EQ(items.Records, (std::vector<std::vector<std::uint32_t>>{{0, 2}, {1}}));
    // One of them erased elsewhere: what is left is still the item, changed.
    EXPECT_EQ(MatchRecords(state, EntryTable({first, Empty()})).Uids, (std::vector<std::string>{"course", ""}));
    // An item whose records are all found takes them before the rest of another is looked for.
    SyncState two = state;
    two.Items.insert(two.Items.begin(), {"single", "/c/single.ics", "e", EntryFingerprint(first)});
    EXPECT_EQ(MatchRecords(two, EntryTable({first, second, Empty()})).Uids,
              (std::vector<std::string>{"single", "course", ""}));
}

TEST(NoteSaved, AnEntryChangedAndSavedIsStillLinkedAfterAReload)
{
    const DiaryEntry a = Entry("A"), b = Entry("B");
    SyncState state = StateOf({a, b});
    DiaryEntry changed = b;
    changed.ItemText = "B, an hour later";
    const EntryTable saved({changed, a, Empty()});
    // The program's links follow the record; the save notes what it holds now.
    NoteSaved(state, saved, DiaryLinks{{"B", "A", ""}});
    EXPECT_EQ(state.Items[0].SavedFingerprint, "");
    EXPECT_EQ(state.Items[1].SavedFingerprint, EntryFingerprint(changed));
    const StateRead reread = ReadState(StateText(state));
    ASSERT_FALSE(reread.Error);

    const DiaryLinks links = MatchRecords(reread.State, saved);
    EXPECT_EQ(links.Uids, (std::vector<std::string>{"B", "A", ""}));
    // And the sync sees it changed in the diary, not erased and added.
    const std::vector<ServerItem> server{{"/c/A.ics", "e"}, {"/c/B.ics", "e"}};
    const Plan plan = PlanSync(reread.State, ItemsOf(saved, links).Items, server, {});
    EXPECT_EQ(plan.Operations, (std::vector<Operation>{{OpKind::UploadChange, Conflict::None, "B", "/c/B.ics", "e", "e", 0}}));
    // An entry as last synced takes its record before one as last saved.
    EXPECT_EQ(MatchRecords(reread.State, EntryTable({b, changed})).Uids, (std::vector<std::string>{"B", ""}));
}

} // namespace
} // namespace tessaryn::sync
