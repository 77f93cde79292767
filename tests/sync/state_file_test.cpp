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

} // namespace
} // namespace tessaryn::sync
