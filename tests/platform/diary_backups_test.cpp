// The versions that saves replace: kept per diary path, the newest ten, listed newest first.

#include "platform/diary_backups.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaryn::platform {
namespace {

std::vector<DiaryEntry> Entries(int count)
{
    std::vector<DiaryEntry> entries;
    for (int i = 0; i < count; ++i) {
        DiaryEntry e;
        e.ItemType = kUntimed;
        e.ItemDate = 20811;
        e.SlotTime = kNoSlot;
        e.ItemFlags = 0x1B;
        e.ItemText = "entry " + std::to_string(i);
        entries.push_back(e);
    }
    entries.emplace_back();
    return entries;
}

QByteArray ReadAll(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DiaryBackups, TheNewestTenOfEachDiaryAreKept)
{
    QTemporaryDir dir;
    const DiaryBackups backups(dir.filePath("backups").toStdString());
    const std::string diary = dir.filePath("home.ivr").toStdString();
    EXPECT_EQ(backups.Keep(diary, {20811, 600, 0}), std::nullopt); // nothing on disk yet: nothing kept
    EXPECT_TRUE(backups.List(diary).empty());

    // Eleven saves: each keeps the version before it. Two of them fall in the same second.
    std::vector<QByteArray> versions;
    for (int save = 0; save < 11; ++save) {
        ASSERT_TRUE(SaveStore(diary, Entries(save + 1)).Ok);
        versions.push_back(ReadAll(diary));
        const Moment when{20811, 600 + save, save == 10 ? 0 : 30};
        EXPECT_EQ(backups.Keep(diary, when), std::nullopt);
    }
    const std::vector<BackupInfo> kept = backups.List(diary);
    ASSERT_EQ(kept.size(), kKeptBackups);
    EXPECT_EQ(kept.front().SavedAt, "2026-12-24 10:10:00");
    EXPECT_EQ(kept.back().SavedAt, "2026-12-24 10:01:30"); // the oldest, 10:00:30, was dropped
    EXPECT_EQ(ReadAll(kept.front().Path), versions[10]);
    EXPECT_EQ(kept.front().Entries, 11);
    EXPECT_EQ(kept.back().Entries, 2);
    EXPECT_EQ(kept.front().Size, versions[10].size());

    // Two saves in one second keep both; another diary of the same name keeps its own.
    EXPECT_EQ(backups.Keep(diary, {20811, 610, 0}), std::nullopt);
    EXPECT_EQ(backups.List(diary)[0].SavedAt, "2026-12-24 10:10:00");
    EXPECT_EQ(backups.List(diary)[1].SavedAt, "2026-12-24 10:10:00");
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    const std::string namesake = dir.filePath("other/home.ivr").toStdString();
    ASSERT_TRUE(SaveStore(namesake, Entries(1)).Ok);
    EXPECT_EQ(backups.Keep(namesake, {20811, 700, 0}), std::nullopt);
    EXPECT_EQ(backups.List(namesake).size(), 1u);
    EXPECT_NE(backups.FolderOf(namesake), backups.FolderOf(diary));
}

TEST(DiaryBackups, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DiaryBackups backups(dir.filePath("not-a-folder/backups").toStdString());
    const std::string diary = dir.filePath("home.ivr").toStdString();
    ASSERT_TRUE(SaveStore(diary, Entries(1)).Ok);
    const std::optional<std::string> failed = backups.Keep(diary, {20811, 600, 0});
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("cannot be made"), std::string::npos) << *failed;
}

} // namespace
} // namespace tessaryn::platform
