// The state file beside the diary: a missing one is a first sync, one that cannot be used says
// why and is a first sync too, and a written one reads back the same.

#include "sync/state_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaryn::sync {
namespace {

using ::testing::HasSubstr;

TEST(StateFile, IsKeptBesideTheDiaryAndReadBackOrRefusedWithTheReason)
{
    QTemporaryDir dir;
    const std::string diary = dir.filePath("home.ivr").toStdString();
    EXPECT_EQ(StatePathOf(diary), dir.filePath(".home.ivr.sync").toStdString());
    EXPECT_EQ(StatePathOf("home.ivr"), ".home.ivr.sync");

    const StateRead none = ReadStateFile(diary);
    EXPECT_FALSE(none.Error);
    EXPECT_EQ(none.State, SyncState{});

    SyncState state;
    state.CollectionUrl = "https://example.invalid/cal/";
    state.Ctag = "7";
    state.Items = {{"u", "/cal/u.ics", "\"1\"", "ab", false, "cd"}};
    ASSERT_EQ(WriteStateFile(diary, state), std::nullopt);
    EXPECT_EQ(ReadStateFile(diary).State, state);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".home.ivr.sync"});

    QFile file(QString::fromStdString(StatePathOf(diary)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"Format\":1,");
    file.close();
    const StateRead damaged = ReadStateFile(diary);
    ASSERT_TRUE(damaged.Error);
    EXPECT_THAT(*damaged.Error, HasSubstr("the next sync starts afresh"));
    EXPECT_EQ(damaged.State, SyncState{});

    const std::string folder = dir.filePath("folder.ivr").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(StatePathOf(folder))));
    const StateRead notFile = ReadStateFile(folder);
    ASSERT_TRUE(notFile.Error);
    EXPECT_THAT(*notFile.Error, HasSubstr("not a regular file"));
    EXPECT_TRUE(WriteStateFile(folder, state).has_value());
}

SyncedItem Item(const std::string &uid, const std::string &etag)
{
    SyncedItem item;
    item.Uid = uid;
    item.Href = "/cal/" + uid + ".ics";
    item.Etag = etag;
    item.Fingerprint = "f" + uid;
    return item;
}

std::string JournalOf(const std::string &diary) { return StatePathOf(diary) + "-journal"; }

void Append(const std::string &path, const char *bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

// A running sync keeps each item as one line of a journal, and a state read back after a kill
// at any point is the one last kept; a journal its state does not name, or a last line cut
// short, is passed over; one damaged otherwise makes the next sync start afresh.
TEST(StateFile, ARunningSyncKeepsEachItemInAJournalThatReadingReplays)
{
    QTemporaryDir dir;
    const std::string diary = dir.filePath("home.ivr").toStdString();
    SyncState state;
    state.CollectionUrl = "https://example.invalid/cal/";
    state.Items = {Item("a", "\"1\""), Item("b", "\"1\"")};

    StateKeeper keeper(diary);
    ASSERT_EQ(keeper.Keep(state, {"a", "b"}), std::nullopt);
    EXPECT_EQ(ReadStateFile(diary).State, state);
    const QByteArray whole = [&] {
        QFile file(QString::fromStdString(StatePathOf(diary)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    state.Items[0].Etag = "\"2\"";
    ASSERT_EQ(keeper.Keep(state, {"a"}), std::nullopt);
    state.Items.erase(state.Items.begin() + 1);
    state.Items.push_back(Item("c", "\"1\""));
    ASSERT_EQ(keeper.Keep(state, {"b", "c"}), std::nullopt);
    const StateRead replayed = ReadStateFile(diary);
    ASSERT_FALSE(replayed.Error) << *replayed.Error;
    EXPECT_EQ(replayed.State, state);
    // Only the journal grew: the state itself was written once.
    QFile file(QString::fromStdString(StatePathOf(diary)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), whole);
    file.close();

    Append(JournalOf(diary), "{\"Set\":{\"Uid\":\"d\"");
    EXPECT_EQ(ReadStateFile(diary).State, state) << "a line cut short is left out";

    // The sync ended: the state written whole no longer names the journal.
    state.Items.pop_back();
    ASSERT_EQ(WriteStateFile(diary, state), std::nullopt);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(JournalOf(diary))));

    StateKeeper next(diary);
    ASSERT_EQ(next.Keep(state, {}), std::nullopt);
    Append(JournalOf(diary), "not json\n");
    const StateRead damaged = ReadStateFile(diary);
    ASSERT_TRUE(damaged.Error);
    EXPECT_THAT(*damaged.Error, HasSubstr("journal"));
    EXPECT_EQ(damaged.State, SyncState{});
}

} // namespace
} // namespace tessaryn::sync
