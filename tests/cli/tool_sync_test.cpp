// The tool's calendars and sync commands against a real radicale: the calendars listed, a sync
// that writes the diary as the program saves it and keeps the state beside it, and the
// failures that leave the diary unchanged with the reason said.

#include "tool_files.h"

#include "data/diary_store.h"
#include "platform/diary_backups.h"
#include "platform/diary_file.h"
#include "sync/state_file.h"
#include "tests/sync/radicale_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaryn::test {
namespace {

using ::testing::HasSubstr;
using tessaryn::test::EventText;
using tessaryn::test::FreshName;
using tessaryn::test::SharedRadicale;
using sync::StateRead;

const std::string kPasswordCommand = "printf '%s\\n' 's3cret pass'";

std::size_t EntriesIn(const std::string &path)
{
    const platform::LoadOutcome loaded = platform::LoadDiaryFile(path);
    EXPECT_EQ(loaded.Status, platform::LoadStatus::Ok);
    std::size_t n = 0;
    for (const DiaryEntry &e : loaded.Diary.Entries)
        n += e.IsEntry() ? 1 : 0;
    return n;
}

class ToolSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SharedRadicale().Running()) << SharedRadicale().Error();
        name = FreshName("tool");
        url = SharedRadicale().MakeCalendar(name, {"VEVENT", "VTODO"}, "Home diary");
        ASSERT_FALSE(url.empty());
        DiaryEntry e;
        e.ItemType = kTimed;
        e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
        e.Symbol = 'X';
        e.ItemDate = Day(2027, 1, 4);
        e.StartTime = 9 * 60;
        e.Duration = 30;
        e.ItemText = "Dentist";
        ASSERT_TRUE(platform::SaveStore(diary, EntryTable({e, DiaryEntry{}})).Ok);
        ASSERT_EQ(SharedRadicale().Put(url + "phone.ics", EventText("phone-1", "Call back")).Status, 201);
    }

    std::vector<std::string> SyncArgs(const std::string &command = kPasswordCommand) const
    {
        return {"sync", diary, "--url", url, "--user", "diarist", "--password-command", command, "--zone", "UTC"};
    }

    ScratchDir dir;
    std::string diary = dir.File("home.ivr");
    std::string name;
    std::string url;
};

TEST_F(ToolSyncTest, ListsTheCalendarsAndSyncsTheDiaryBothWays)
{
    const ToolRun listed =
        test::Run({"calendars", SharedRadicale().Url(), "--user", "diarist", "--password-command", kPasswordCommand});
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_THAT(listed.Out, HasSubstr(url + "\tHome diary\tVEVENT,VTODO\n"));

    const ToolRun synced = test::Run(SyncArgs());
    ASSERT_EQ(synced.Status, 0) << synced.Err;
    EXPECT_THAT(synced.Out, HasSubstr("In the diary: 1 added, 0 changed, 0 erased\n"));
    EXPECT_THAT(synced.Out, HasSubstr("On the server: 1 added, 0 changed, 0 erased\n"));
    EXPECT_EQ(EntriesIn(diary), 2U);
    EXPECT_EQ(platform::DiaryBackups(platform::DiaryBackups::DefaultRoot()).List(diary).size(), 1U);
    const StateRead state = sync::ReadStateFile(diary);
    ASSERT_FALSE(state.Error) << *state.Error;
    EXPECT_EQ(state.State.Items.size(), 2U);
    EXPECT_EQ(state.State.CollectionUrl, url);
    EXPECT_EQ(sync::StatePathOf(diary), dir.File(".home.ivr.sync"));

    // Nothing changed: nothing written, not even a backup.
    const Bytes before = ReadBytes(diary);
    const ToolRun again = test::Run(SyncArgs());
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_THAT(again.Out, HasSubstr("In the diary: 0 added, 0 changed, 0 erased\n"));
    EXPECT_EQ(ReadBytes(diary), before);
    EXPECT_EQ(platform::DiaryBackups(platform::DiaryBackups::DefaultRoot()).List(diary).size(), 1U);
}

TEST_F(ToolSyncTest, AFailureIsSaidAndLeavesTheDiaryUnchanged)
{
    const Bytes before = ReadBytes(diary);
    const struct {
        const char *Name;
        std::vector<std::string> Args;
        int Status;
        const char *Said;
    } cases[]{
        {"a wrong password", SyncArgs("echo wrong"), 1, "401"},
        {"a failing password command", SyncArgs("exit 3"), 1, "the password command failed (exit status 3)"},
        {"an empty password", SyncArgs("true"), 1, "the password command printed no password"},
        {"no calendar given", {"sync", diary, "--user", "diarist"}, 2, "sync takes DIARY.ivr --url"},
        {"plain http elsewhere", {"sync", diary, "--url", "http://example.invalid/cal/"}, 2, "sync: "},
        {"an unknown option", {"sync", diary, "--url", url, "--fast"}, 2, "unknown option or operand \"--fast\""},
    };
    for (const auto &c : cases) {
        const ToolRun run = test::Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Name << "\n" << run.Err;
        EXPECT_THAT(run.Err, HasSubstr(c.Said)) << c.Name;
        EXPECT_EQ(ReadBytes(diary), before) << c.Name;
    }
    EXPECT_EQ(sync::ReadStateFile(diary).State, sync::SyncState{});
}

TEST_F(ToolSyncTest, AMassDeleteIsRefusedUnlessAllowed)
{
    ASSERT_EQ(test::Run(SyncArgs()).Status, 0);
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(SharedRadicale().Put(url + "m" + std::to_string(i) + ".ics",
                                       EventText("m-" + std::to_string(i), "Meeting " + std::to_string(i)))
                      .Status,
                  201);
    ASSERT_EQ(test::Run(SyncArgs()).Status, 0);
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(SharedRadicale().Delete(url + "m" + std::to_string(i) + ".ics").Status, 200);
    const Bytes before = ReadBytes(diary);
    const ToolRun refused = test::Run(SyncArgs());
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("erase 12 of 14 entries in the diary"));
    EXPECT_THAT(refused.Err, HasSubstr("give --allow-mass-delete"));
    EXPECT_EQ(ReadBytes(diary), before);
    std::vector<std::string> allowed = SyncArgs();
    allowed.push_back("--allow-mass-delete");
    const ToolRun done = test::Run(allowed);
    ASSERT_EQ(done.Status, 0) << done.Err;
    EXPECT_EQ(EntriesIn(diary), 2U);
}

} // namespace
} // namespace tessaryn::test
