// One sync of a diary with a calendar on a real radicale: both ways, each kind of change on
// each side, conflicts kept both, items the diary holds inexactly, to-do lists, a race with
// another client, a sync killed midway, and the failures that leave the diary as it was.

#include "sync/diary_sync.h"

#include "data/ansi_text.h"
#include "exchange/ical_import.h"
#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QHostAddress>
#include <QTcpServer>

#include <algorithm>
#include <map>

namespace tessaryn::sync {
namespace {

// Import options that set only the zone.
exchange::ImportOptions ZoneOnly(const char *zone)
{
    exchange::ImportOptions options;
    options.Zone = zone;
    return options;
}

using test::FreshName;
using test::SharedRadicale;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint16_t kDay = 19797; // 15 March 2024
constexpr std::int64_t kStamp = 1'710'000'000;

DiaryEntry Timed(const std::string &text, std::uint16_t day = kDay)
{
    DiaryEntry e;
    e.ItemType = kTimed;
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.Symbol = 'X';
    e.ItemDate = day;
    e.StartTime = 9 * 60;
    e.Duration = 60;
    e.ItemText = text;
    return e;
}

DiaryEntry Todo(const std::string &text, std::uint8_t list)
{
    DiaryEntry e = Timed(text);
    e.ItemType = kTodo;
    e.StartTime = e.Duration = 0;
    e.SlotTime = kNoSlot;
    e.DueDate = kDay + 2;
    e.TodoListIndex = list;
    return e;
}

// Whether the calendar `text` has the SUMMARY `summary` (commas escaped).
bool HasSummary(const std::string &text, std::string summary)
{
    for (std::size_t at = 0; (at = summary.find(',', at)) != std::string::npos; at += 2)
        summary.insert(at, "\\");
    const std::size_t at = text.find("SUMMARY:" + summary);
    return at != std::string::npos && at + 8 + summary.size() < text.size() &&
           (text[at + 8 + summary.size()] == '\r' || text[at + 8 + summary.size()] == '\n');
}

// A VCALENDAR with one VEVENT from 09:00 to 10:00 floating on 15 March 2024, and `extra` lines.
std::string Event(const std::string &uid, std::string summary, const std::string &extra = "")
{
    for (std::size_t at = 0; (at = summary.find(',', at)) != std::string::npos; at += 2)
        summary.insert(at, "\\");
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240315T090000\r\nDTEND:20240315T100000\r\nSUMMARY:" + summary +
           "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A diary as the program keeps one: its records, the state beside it, and the links that
// follow the records while it is open. Each edit is saved, and the save noted in the state;
// each sync links the records anew, as after a load.
struct Diary {
    DiaryStore Store;
    SyncState State;
    DiaryLinks Links;

    void Saved()
    {
        Links.Uids.resize(Store.Entries.size());
        NoteSaved(State, Store.Entries, Links);
    }

    Diary()
    {
        Store.TodoListNames = {"Todo", "Work"};
    }
    void Add(const DiaryEntry &e)
    {
        ApplyWrites(Store.Entries, BeforeTrailingSlot(Store.Entries, std::vector<DiaryEntry>{e}));
        Saved();
    }
    std::uint32_t Find(const std::string &text) const
    {
        for (std::uint32_t i = 0; i < Store.Entries.size(); ++i)
            if (Store.Entries[i].IsEntry() && Store.Entries[i].ItemText.str() == text)
                return i;
        ADD_FAILURE() << "no entry " << text;
        return 0;
    }
    void Rename(const std::string &text, const std::string &to)
    {
        DiaryEntry e = OwnedCopy(Store.Entries[Find(text)]);
        e.ItemText = to;
        Store.Entries.Replace(e.RecordIndex, e);
        Saved();
    }
    void Erase(const std::string &text)
    {
        DiaryEntry e = OwnedCopy(Store.Entries[Find(text)]);
        e.ItemType = kEmptySlot;
        Store.Entries.Replace(e.RecordIndex, e);
        Saved();
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const DiaryEntry &e : Store.Entries)
            if (e.IsEntry())
                texts.push_back(AnsiToUtf8(e.ItemText));
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

class DiarySyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SharedRadicale().Running()) << SharedRadicale().Error();
        url = SharedRadicale().MakeCalendar(FreshName("diary"), {"VEVENT", "VTODO"});
        ASSERT_FALSE(url.empty());
    }

    Account Me() const { return {url, SharedRadicale().User(), SharedRadicale().Password()}; }

    // A sync as the tool makes it: the writes applied and the final state taken when it is
    // done; otherwise the state last kept.
    SyncOutcome Sync(Diary &diary, const std::function<void(SyncInput &)> &adjust = {}, Account account = {})
    {
        CaldavClient client(account.ServerUrl.empty() ? Me() : account);
        SyncInput input;
        input.Store = &diary.Store;
        input.State = diary.State;
        input.Links = MatchRecords(diary.State, diary.Store.Entries);
        input.CollectionUrl = url;
        input.Zone = "UTC";
        input.StampUtc = kStamp;
        input.KeepState = [&](const SyncState &, const std::vector<std::string> &) {
            ++keeps;
            return true;
        };
        if (adjust)
            adjust(input);
        SyncOutcome outcome = SyncDiary(client, input);
        if (outcome.Status == SyncStatus::Done && !input.DryRun) {
            ApplyWrites(diary.Store.Entries, outcome.Writes);
            if (outcome.TodoListNames)
                diary.Store.TodoListNames = *outcome.TodoListNames;
            diary.Links = outcome.Links;
        }
        if (outcome.Status != SyncStatus::MassDelete && !input.DryRun)
            diary.State = outcome.State;
        return outcome;
    }

    // The summaries of the server's items, as the import reads them, sorted.
    std::vector<std::string> ServerTexts()
    {
        CaldavClient client(Me());
        const auto listed = client.ListAll(url);
        EXPECT_TRUE(listed.Ok());
        std::vector<std::string> hrefs;
        for (const ServerItem &item : listed.Value)
            hrefs.push_back(item.Href);
        std::vector<std::string> texts;
        if (hrefs.empty())
            return texts;
        const auto items = client.Fetch(url, hrefs);
        EXPECT_TRUE(items.Ok());
        for (const ItemText &item : items.Value)
            for (const DiaryEntry &e : exchange::ImportCalendar(item.Text, {"Todo", "Work"}, ZoneOnly("UTC")).Entries)
                texts.push_back(AnsiToUtf8(e.ItemText));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // The href of the server item whose text holds `summary`.
    std::string HrefOf(const std::string &summary)
    {
        CaldavClient client(Me());
        const auto listed = client.ListAll(url);
        std::vector<std::string> hrefs;
        for (const ServerItem &item : listed.Value)
            hrefs.push_back(item.Href);
        for (const ItemText &item : client.Fetch(url, hrefs).Value)
            if (HasSummary(item.Text, summary))
                return item.Href;
        ADD_FAILURE() << "no server item " << summary;
        return {};
    }

    std::string url;
    int keeps = 0;
};

TEST_F(DiarySyncTest, FirstSyncBothWaysThenEachSideFollowsTheOther)
{
    Diary diary;
    diary.Add(Timed("Dentist"));
    diary.Add(Timed("Lunch", kDay + 1));
    diary.Add(Todo("Report", 1));
    ASSERT_EQ(SharedRadicale().Put(url + "phone.ics", Event("phone-1", "Call from the phone")).Status, 201);
    ASSERT_EQ(SharedRadicale()
                  .Put(url + "task.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\nBEGIN:VTODO\r\n"
                                         "UID:task-1\r\nDTSTAMP:20240101T000000Z\r\nDUE;VALUE=DATE:20240320\r\n"
                                         "SUMMARY:Buy paint\r\nCATEGORIES:Errands\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                  .Status,
              201);

    SyncOutcome first = Sync(diary);
    ASSERT_EQ(first.Status, SyncStatus::Done) << first.Error;
    EXPECT_EQ(first.Report.InDiary, (SyncCounts{2, 0, 0}));
    EXPECT_EQ(first.Report.OnServer, (SyncCounts{3, 0, 0}));
    const std::vector<std::string> all{"Buy paint", "Call from the phone", "Dentist", "Lunch", "Report"};
    EXPECT_EQ(diary.Texts(), all);
    EXPECT_EQ(ServerTexts(), all);
    // The server's to-do list came in as a list of the diary's own, its to-do in it.
    EXPECT_EQ(diary.Store.TodoListNames, (std::vector<std::string>{"Todo", "Work", "Errands"}));
    EXPECT_EQ(diary.Store.Entries[diary.Find("Buy paint")].TodoListIndex, 2);
    EXPECT_EQ(keeps, 3); // one for each item that reached the server
    EXPECT_EQ(SyncChangeName("Diary", first.Report.InDiary),
              "Sync with \xE2\x80\x9C" "Diary\xE2\x80\x9D: 2 added, 0 changed, 0 erased");

    // Nothing changed: one or two requests, nothing written.
    for (int round = 0; round < 2; ++round) {
        const SyncOutcome again = Sync(diary);
        ASSERT_EQ(again.Status, SyncStatus::Done) << again.Error;
        EXPECT_TRUE(again.Writes.empty());
        EXPECT_EQ(again.Report.InDiary, SyncCounts{});
        EXPECT_EQ(again.Report.OnServer, SyncCounts{});
        EXPECT_LE(again.Report.Requests, 2) << "round " << round;
    }

    // Each side changes, adds and erases; the other follows.
    diary.Rename("Dentist", "Dentist at ten");
    diary.Erase("Lunch");
    diary.Add(Timed("Gym", kDay + 3));
    ASSERT_THAT(SharedRadicale().Put(HrefOf("Call from the phone"), Event("phone-1", "Call the plumber")).Status, AnyOf(201, 204));
    ASSERT_EQ(SharedRadicale().Delete(HrefOf("Buy paint")).Status, 200);
    ASSERT_EQ(SharedRadicale().Put(url + "phone2.ics", Event("phone-2", "Pick up the car")).Status, 201);
    const SyncOutcome both = Sync(diary);
    ASSERT_EQ(both.Status, SyncStatus::Done) << both.Error;
    EXPECT_EQ(both.Report.InDiary, (SyncCounts{1, 1, 1}));
    EXPECT_EQ(both.Report.OnServer, (SyncCounts{1, 1, 1}));
    const std::vector<std::string> now{"Call the plumber", "Dentist at ten", "Gym", "Pick up the car", "Report"};
    EXPECT_EQ(diary.Texts(), now);
    EXPECT_EQ(ServerTexts(), now);
    EXPECT_THAT(both.Report.KeptBoth, IsEmpty());
    const SyncOutcome level = Sync(diary);
    EXPECT_TRUE(level.Writes.empty());
    EXPECT_EQ(level.Report.OnServer, SyncCounts{});
}

TEST_F(DiarySyncTest, ConflictsKeepBothVersionsAndAreReported)
{
    Diary diary;
    diary.Add(Timed("Both"));
    diary.Add(Timed("Changed here, deleted there"));
    diary.Add(Timed("Deleted here, changed there"));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);

    diary.Rename("Both", "Both, the diary's");
    diary.Rename("Changed here, deleted there", "Changed here");
    diary.Erase("Deleted here, changed there");
    const std::string both = HrefOf("Both");
    ASSERT_EQ(SharedRadicale().Delete(HrefOf("Changed here, deleted there")).Status, 200);
    const std::string changedThere = HrefOf("Deleted here, changed there");
    const std::string bothUid = *exchange::ItemUid(SharedRadicale().Get(both).Body);
    const std::string thereUid = *exchange::ItemUid(SharedRadicale().Get(changedThere).Body);
    ASSERT_THAT(SharedRadicale().Put(both, Event(bothUid, "Both, the phone's")).Status, AnyOf(201, 204));
    ASSERT_THAT(SharedRadicale().Put(changedThere, Event(thereUid, "Changed there")).Status, AnyOf(201, 204));

    const SyncOutcome outcome = Sync(diary);
    ASSERT_EQ(outcome.Status, SyncStatus::Done) << outcome.Error;
    const std::vector<std::string> all{"Both, the diary's", "Both, the phone's", "Changed here", "Changed there"};
    EXPECT_EQ(diary.Texts(), all);
    EXPECT_EQ(ServerTexts(), all);
    EXPECT_EQ(outcome.Report.KeptBoth.size(), 3U) << SyncReportText(outcome.Report);
    EXPECT_THAT(SyncReportText(outcome.Report), HasSubstr("Kept both (3):"));
    // And the next sync finds both sides level, each version paired with its own item.
    const SyncOutcome next = Sync(diary);
    EXPECT_TRUE(next.Writes.empty());
    EXPECT_EQ(next.Report.OnServer, SyncCounts{});
    EXPECT_EQ(ServerTexts(), all);
}

TEST_F(DiarySyncTest, AnItemTheDiaryHoldsInexactlyIsNeverChangedOrDeletedOnTheServer)
{
    // An attendee the diary cannot keep; a series with an extra date, held as single entries;
    // an event the diary cannot hold at all.
    ASSERT_EQ(SharedRadicale()
                  .Put(url + "meeting.ics", Event("m-1", "Meeting", "ATTENDEE:mailto:ann@example.invalid\r\n"))
                  .Status,
              201);
    ASSERT_EQ(SharedRadicale()
                  .Put(url + "course.ics", Event("c-1", "Course", "RRULE:FREQ=WEEKLY;COUNT=2\r\nRDATE:20240401T090000\r\n"))
                  .Status,
              201);
    ASSERT_EQ(SharedRadicale()
                  .Put(url + "long.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\nBEGIN:VEVENT\r\n"
                                         "UID:l-1\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240315T090000\r\n"
                                         "DTEND:20240317T100000\r\nSUMMARY:Trip\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                  .Status,
              201);
    Diary diary;
    const SyncOutcome first = Sync(diary);
    ASSERT_EQ(first.Status, SyncStatus::Done) << first.Error;
    EXPECT_EQ(diary.Texts(), (std::vector<std::string>{"Course", "Course", "Meeting"}));
    EXPECT_EQ(first.Report.NotExact.size(), 3U) << SyncReportText(first.Report);
    EXPECT_THAT(SyncReportText(first.Report), HasSubstr("changes to it in the diary stay in the diary"));
    const std::string meeting = SharedRadicale().Get(url + "meeting.ics").Body;
    const std::string course = SharedRadicale().Get(url + "course.ics").Body;

    // Changed and erased in the diary: the server's items stay as they are, and say so.
    diary.Rename("Meeting", "Meeting, moved");
    diary.Erase("Course");
    for (int round = 0; round < 2; ++round) {
        const SyncOutcome again = Sync(diary);
        ASSERT_EQ(again.Status, SyncStatus::Done) << again.Error;
        EXPECT_EQ(again.Report.OnServer, SyncCounts{});
        EXPECT_EQ(again.Report.NotExact.size(), 2U) << SyncReportText(again.Report);
    }
    EXPECT_EQ(SharedRadicale().Get(url + "meeting.ics").Body, meeting);
    EXPECT_EQ(SharedRadicale().Get(url + "course.ics").Body, course);
    EXPECT_EQ(SharedRadicale().Get(url + "long.ics").Status, 200);
    EXPECT_EQ(diary.Texts(), (std::vector<std::string>{"Course", "Meeting, moved"}));
}

TEST_F(DiarySyncTest, AChangeOnTheServerDuringTheSyncIsNotOverwritten)
{
    Diary diary;
    diary.Add(Timed("First"));
    diary.Add(Timed("Second"));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);
    const std::map<std::string, std::string> hrefs{{"First", HrefOf("First")}, {"Second", HrefOf("Second")}};
    diary.Rename("First", "First, the diary's");
    diary.Rename("Second", "Second, the diary's");
    // Another client changes the item not yet sent once the other is done: after the listing,
    // before the diary's change of it goes up.
    std::string raced;
    const SyncOutcome outcome = Sync(diary, [&](SyncInput &input) {
        input.Progress = [&](int done, int) {
            if (done != 1)
                return;
            for (const auto &[text, href] : hrefs) {
                const std::string body = SharedRadicale().Get(href).Body;
                if (raced.empty() && HasSummary(body, text)) {
                    raced = text;
                    EXPECT_THAT(SharedRadicale().Put(href, Event(*exchange::ItemUid(body), text + ", the phone's")).Status,
                                AnyOf(201, 204));
                }
            }
        };
    });
    ASSERT_EQ(outcome.Status, SyncStatus::Done) << outcome.Error;
    ASSERT_FALSE(raced.empty());
    std::vector<std::string> expected{"First, the diary's", "Second, the diary's", raced + ", the phone's"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ServerTexts(), expected);
    EXPECT_EQ(diary.Texts(), expected);
    EXPECT_EQ(outcome.Report.KeptBoth.size(), 1U) << SyncReportText(outcome.Report);
    EXPECT_GE(outcome.Report.Requests, 6); // the refused PUT, the fetch again, the new item
}

TEST_F(DiarySyncTest, ASyncKilledMidwayEndsWithNothingDuplicatedOrLost)
{
    // A sync that stops as its state cannot be kept at step k is a program killed there: the
    // diary is as it was, the state the last one kept. A full sync after it ends level.
    for (int k = 1; k <= 5; ++k) {
        SetUp();
        Diary diary;
        diary.Add(Timed("Kept"));
        diary.Add(Timed("Renamed"));
        diary.Add(Timed("Erased"));
        ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);
        diary.Rename("Renamed", "Renamed in the diary");
        diary.Erase("Erased");
        diary.Add(Timed("New one"));
        diary.Add(Timed("New two"));
        const std::string kept = HrefOf("Kept");
        ASSERT_THAT(SharedRadicale().Put(kept, Event(*exchange::ItemUid(SharedRadicale().Get(kept).Body), "Kept, renamed on the phone")).Status, AnyOf(201, 204));
        ASSERT_EQ(SharedRadicale().Put(url + "phone.ics", Event("phone-k", "From the phone")).Status, 201);
        int calls = 0;
        const SyncOutcome killed = Sync(diary, [&](SyncInput &input) {
            input.KeepState = [&](const SyncState &, const std::vector<std::string> &) { return ++calls < k; };
        });
        if (killed.Status == SyncStatus::Done) {
            EXPECT_GT(k, 3) << "a sync of this many items stops at its first steps";
            EXPECT_LT(calls, k); // fewer steps than k: nothing to kill
        } else {
            EXPECT_EQ(killed.Status, SyncStatus::Failed) << "k " << k;
            EXPECT_TRUE(killed.Writes.empty());
        }
        const SyncOutcome full = Sync(diary);
        ASSERT_EQ(full.Status, SyncStatus::Done) << full.Error;
        const std::vector<std::string> all{"From the phone", "Kept, renamed on the phone", "New one", "New two",
                                           "Renamed in the diary"};
        EXPECT_EQ(diary.Texts(), all) << "k " << k;
        EXPECT_EQ(ServerTexts(), all) << "k " << k;
        EXPECT_TRUE(Sync(diary).Writes.empty()) << "k " << k;
    }
}

// What a sync sent but could not keep the answer for is known for the diary's own at the next
// sync: a change is not taken for one made on the server, and the diary's version of a
// conflict that reached the server is not sent a second time.
TEST_F(DiarySyncTest, WhatAStoppedSyncSentIsNotTakenForAChangeOnTheServer)
{
    Diary diary;
    diary.Add(Timed("Dentist"));
    diary.Add(Timed("Plan"));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);

    // The change reached the server; its answer was not kept. The diary changes it again.
    diary.Rename("Dentist", "Dentist at ten");
    int calls = 0;
    const auto stopAfter = [&](int k) {
        calls = 0;
        return [&calls, k](SyncInput &input) {
            input.KeepState = [&calls, k](const SyncState &, const std::vector<std::string> &) { return ++calls <= k; };
        };
    };
    ASSERT_EQ(Sync(diary, stopAfter(1)).Status, SyncStatus::Failed);
    ASSERT_THAT(ServerTexts(), ElementsAre("Dentist at ten", "Plan"));
    diary.Rename("Dentist at ten", "Dentist at eleven");
    const SyncOutcome changed = Sync(diary);
    ASSERT_EQ(changed.Status, SyncStatus::Done) << changed.Error;
    EXPECT_THAT(changed.Report.KeptBoth, IsEmpty());
    EXPECT_THAT(diary.Texts(), ElementsAre("Dentist at eleven", "Plan"));
    EXPECT_THAT(ServerTexts(), ElementsAre("Dentist at eleven", "Plan"));

    // Changed on both sides: the diary's version went up as a new item, its answer not kept.
    diary.Rename("Plan", "Plan from the diary");
    const std::string plan = HrefOf("Plan");
    ASSERT_THAT(SharedRadicale().Put(plan, Event(*exchange::ItemUid(SharedRadicale().Get(plan).Body), "Plan from the phone")).Status,
                AnyOf(201, 204));
    ASSERT_EQ(Sync(diary, stopAfter(0)).Status, SyncStatus::Failed);
    const SyncOutcome conflict = Sync(diary);
    ASSERT_EQ(conflict.Status, SyncStatus::Done) << conflict.Error;
    const std::vector<std::string> both{"Dentist at eleven", "Plan from the diary", "Plan from the phone"};
    EXPECT_EQ(diary.Texts(), both);
    EXPECT_EQ(ServerTexts(), both);
    EXPECT_TRUE(Sync(diary).Writes.empty());
}

// The ctag read before a sync's own writes comes back when another client deletes what the
// sync made; the next sync still sees the deletion.
TEST_F(DiarySyncTest, AnItemASyncMadeAndThePhoneDeletedIsErasedFromTheDiary)
{
    Diary diary;
    diary.Add(Timed("Before"));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);
    diary.Add(Timed("Made by the sync"));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);
    ASSERT_EQ(SharedRadicale().Delete(HrefOf("Made by the sync")).Status, 200);
    const SyncOutcome after = Sync(diary);
    ASSERT_EQ(after.Status, SyncStatus::Done) << after.Error;
    EXPECT_EQ(after.Report.InDiary, (SyncCounts{0, 0, 1}));
    EXPECT_THAT(diary.Texts(), ElementsAre("Before"));
}

TEST_F(DiarySyncTest, AFailedSyncLeavesTheDiaryAsItWas)
{
    Diary diary;
    diary.Add(Timed("Mine"));
    ASSERT_EQ(SharedRadicale().Put(url + "phone.ics", Event("phone-f", "Theirs")).Status, 201);
    Account wrong = Me();
    wrong.Password = "not it";
    const SyncOutcome refused = Sync(diary, {}, wrong);
    EXPECT_EQ(refused.Status, SyncStatus::Failed);
    EXPECT_THAT(refused.Error, HasSubstr("401"));
    EXPECT_TRUE(refused.Writes.empty());
    EXPECT_EQ(diary.State, SyncState{});

    // Nothing listens on this port once the probe is closed.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(probe.serverPort()) + "/diarist/x/";
    probe.close();
    const std::string kept = url;
    url = nowhere;
    const SyncOutcome unreachable = Sync(diary, {}, Account{nowhere, "diarist", "p"});
    url = kept;
    EXPECT_EQ(unreachable.Status, SyncStatus::Failed);
    EXPECT_FALSE(unreachable.Error.empty());
    EXPECT_TRUE(unreachable.Writes.empty());
    EXPECT_EQ(diary.Texts(), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(ServerTexts(), (std::vector<std::string>{"Theirs"}));
}

TEST_F(DiarySyncTest, AMassDeleteStopsUnlessAllowedAndADryRunChangesNothing)
{
    Diary diary;
    for (int i = 0; i < 12; ++i)
        diary.Add(Timed("Entry " + std::to_string(i), static_cast<std::uint16_t>(kDay + i)));
    ASSERT_EQ(Sync(diary).Status, SyncStatus::Done);
    for (int i = 0; i < 11; ++i)
        diary.Erase("Entry " + std::to_string(i));
    const SyncState before = diary.State;

    const SyncOutcome dry = Sync(diary, [](SyncInput &input) {
        input.DryRun = true;
        input.AllowMassDelete = true;
    });
    EXPECT_EQ(dry.Status, SyncStatus::Done);
    EXPECT_EQ(dry.Report.OnServer, (SyncCounts{0, 0, 11}));
    EXPECT_EQ(ServerTexts().size(), 12U);

    const SyncOutcome stopped = Sync(diary);
    EXPECT_EQ(stopped.Status, SyncStatus::MassDelete);
    EXPECT_EQ(stopped.OnServer.Deleted, 11);
    EXPECT_EQ(stopped.OnServer.Of, 12);
    EXPECT_EQ(diary.State, before);
    EXPECT_EQ(ServerTexts().size(), 12U);

    const SyncOutcome allowed = Sync(diary, [](SyncInput &input) { input.AllowMassDelete = true; });
    ASSERT_EQ(allowed.Status, SyncStatus::Done);
    EXPECT_EQ(ServerTexts(), (std::vector<std::string>{"Entry 11"}));
}

TEST(MergedListing, TakesTheChangesOntoTheStatesListing)
{
    SyncState state;
    state.Items = {{"a", "/c/a", "1", "fa"}, {"b", "/c/b", "1", "fb"}, {"c", "/c/c", "1", "fc"}};
    const ItemChanges changes{{{"/c/b", "2"}, {"/c/d", "1"}, {"/c/e", "1"}}, {"/c/c", "/c/e", "/c/gone"}, "t2"};
    EXPECT_EQ(MergedListing(state, changes),
              (std::vector<ServerItem>{{"/c/a", "1"}, {"/c/b", "2"}, {"/c/d", "1"}}));
}

} // namespace
} // namespace tessaryn::sync
