// What a second, independent client (the phone, on python3-caldav) does to the calendar between
// two syncs reaches the diary: its new events and to-dos come in at their times, its renames
// and moves change the diary's entries, its deletes erase them.

#include "data/record_writes.h"
#include "sync/caldav_client.h"
#include "sync/diary_items.h"
#include "sync/diary_sync.h"
#include "tests/sync/phone_client.h"
#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <map>

namespace tessaryn::sync {
namespace {

using test::FreshName;
using test::PhoneClient;
using test::SharedRadicale;
using ::testing::UnorderedElementsAre;

constexpr std::uint16_t kMarch10 = 20887; // 10 March 2027

DiaryEntry Timed(const std::string &text, std::uint16_t day, std::uint16_t start, std::uint16_t minutes)
{
    DiaryEntry e;
    e.ItemType = kTimed;
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.Symbol = 'X';
    e.ItemDate = day;
    e.StartTime = start;
    e.Duration = minutes;
    e.ItemText = text;
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    e.AlarmArmed = 1;
    return e;
}

// Syncs `store` as the tool does (links matched at load, the writes applied, the state kept).
void Sync(CaldavClient &client, const std::string &url, DiaryStore &store, SyncState &state)
{
    SyncInput input;
    input.Store = &store;
    input.State = state;
    input.Links = MatchRecords(state, store.Entries);
    input.CollectionUrl = url;
    input.Zone = "UTC";
    const SyncOutcome outcome = SyncDiary(client, input);
    ASSERT_EQ(outcome.Status, SyncStatus::Done) << outcome.Error;
    ApplyWrites(store.Entries, outcome.Writes);
    if (outcome.TodoListNames)
        store.TodoListNames = *outcome.TodoListNames;
    state = outcome.State;
}

// The diary's entries as "TEXT DAY START+MINUTES" ("todo TEXT DUE" for a to-do).
std::vector<std::string> Shown(const DiaryStore &store)
{
    std::vector<std::string> shown;
    for (const DiaryEntry &e : store.Entries) {
        if (!e.IsEntry())
            continue;
        if (e.ItemType == kTodo)
            shown.push_back("todo " + e.ItemText.str() + " " + std::to_string(e.DueDate - kMarch10));
        else if (e.ItemType == kTimed)
            shown.push_back(e.ItemText.str() + " " + std::to_string(e.ItemDate - kMarch10) + " " +
                            std::to_string(e.StartTime) + "+" + std::to_string(e.Duration));
        else
            shown.push_back(e.ItemText.str() + " " + std::to_string(e.ItemDate - kMarch10) + " all day");
    }
    return shown;
}

TEST(PhoneSync, WhatThePhoneAddsRenamesMovesAndDeletesReachesTheDiary)
{
    ASSERT_TRUE(SharedRadicale().Running()) << SharedRadicale().Error();
    const std::string url = SharedRadicale().MakeCalendar(FreshName("phone"), {"VEVENT", "VTODO"});
    ASSERT_FALSE(url.empty());
    const PhoneClient phone(url, SharedRadicale().User(), SharedRadicale().Password());
    CaldavClient client({url, SharedRadicale().User(), SharedRadicale().Password()});

    DiaryStore store;
    store.Entries = {Timed("Team meeting", kMarch10, 9 * 60, 30), Timed("Dentist", kMarch10 + 1, 14 * 60, 45),
                     Timed("Haircut", kMarch10 + 2, 11 * 60, 60), DiaryEntry{}};
    SyncState state;
    ASSERT_NO_FATAL_FAILURE(Sync(client, url, store, state));
    std::map<std::string, std::string> uidOf;
    for (const test::PhoneItem &item : phone.List())
        uidOf[item.Summary] = item.Uid;
    ASSERT_EQ(uidOf.size(), 3U);

    phone.AddEvent("Piano lesson", "2027-03-15T16:00", 90);
    phone.AddAllDay("Holiday", "2027-03-20", 1);
    phone.AddTodo("Renew passport", "2027-03-01", "2027-03-31");
    phone.Rename(uidOf["Team meeting"], "Team meeting (room 4)");
    phone.Move(uidOf["Dentist"], "2027-03-12T08:30");
    phone.Delete(uidOf["Haircut"]);
    ASSERT_NO_FATAL_FAILURE(Sync(client, url, store, state));
    EXPECT_THAT(Shown(store), UnorderedElementsAre("Team meeting (room 4) 0 540+30", "Dentist 2 510+45",
                                                   "Piano lesson 5 960+90", "Holiday 10 all day",
                                                   "todo Renew passport 21"));

    // A second round on what the phone itself made, and nothing comes back twice.
    std::map<std::string, std::string> again;
    for (const test::PhoneItem &item : phone.List())
        again[item.Summary] = item.Uid;
    phone.Rename(again["Piano lesson"], "Piano");
    phone.Delete(again["Holiday"]);
    ASSERT_NO_FATAL_FAILURE(Sync(client, url, store, state));
    ASSERT_NO_FATAL_FAILURE(Sync(client, url, store, state));
    EXPECT_THAT(Shown(store), UnorderedElementsAre("Team meeting (room 4) 0 540+30", "Dentist 2 510+45",
                                                   "Piano 5 960+90", "todo Renew passport 21"));
    EXPECT_EQ(phone.List().size(), 4U);
}

} // namespace
} // namespace tessaryn::sync
