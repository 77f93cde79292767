// The versions that saves replace: kept per diary path, the newest ten, listed newest first.

#include "platform/diary_backups.h"
#include "platform/diary_file.h"
#include "tests/day_numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaryn::platform {
namespace {

using test::Day;

std::vector<DiaryEntry> Entries(int count)
{
    std::vector<DiaryEntry> entries;
    for (int i = 0; i < count; ++i) {
        DiaryEntry e;
        e.ItemType = kUntimed;
        e.ItemDate = Day(2026, 12, 24);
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
    EXPECT_EQ(backups.Keep(diary, {Day(2026, 12, 24), 600, 0}), std::nullopt); // nothing on disk yet: nothing kept
    EXPECT_TRUE(backups.List(diary).empty());

    // Eleven saves: each keeps the version before it. Two of them fall in the same second.
    std::vector<QByteArray> versions;
    for (int save = 0; save < 11; ++save) {
        ASSERT_TRUE(SaveStore(diary, Entries(save + 1)).Ok);
        versions.push_back(ReadAll(diary));
        const Moment when{Day(2026, 12, 24), 600 + save, save == 10 ? 0 : 30};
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
    EXPECT_EQ(backups.Keep(diary, {Day(2026, 12, 24), 610, 0}), std::nullopt);
    EXPECT_EQ(backups.List(diary)[0].SavedAt, "2026-12-24 10:10:00");
    EXPECT_EQ(backups.List(diary)[1].SavedAt, "2026-12-24 10:10:00");
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    const std::string namesake = dir.filePath("other/home.ivr").toStdString();
    ASSERT_TRUE(SaveStore(namesake, Entries(1)).Ok);
    EXPECT_EQ(backups.Keep(namesake, {Day(2026, 12, 24), 700, 0}), std::nullopt);
    EXPECT_EQ(backups.List(namesake).size(), 1u);
    EXPECT_NE(backups.FolderOf(namesake), backups.FolderOf(diary));
}

// The copies are kept in the order the saves came, whatever the clock said: a clock put back
// (a correction, the hour when daylight saving time ends) drops the oldest, not the newest.
TEST(DiaryBackups, AClockThatGoesBackDropsTheOldestNotTheNewest)
{
    struct Row {
        const char *name;
        Moment ahead, now;
    };
    const Row rows[] = {
        {"a day ahead, then the true time", {Day(2026, 12, 25), 600, 0}, {Day(2026, 12, 24), 600, 0}},
        {"the hour repeated when summer time ends", {Day(2026, 12, 24), 150, 0}, {Day(2026, 12, 24), 90, 0}},
        {"a clock at the start of 1970", {Day(2026, 12, 24), 600, 0}, {0, 0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const DiaryBackups backups(dir.filePath("backups").toStdString());
        const std::string diary = dir.filePath("home.ivr").toStdString();
        for (int save = 0; save < 11; ++save) {
            ASSERT_TRUE(SaveStore(diary, Entries(save + 1)).Ok);
            Moment when = row.ahead;
            when.Seconds = save;
            ASSERT_EQ(backups.Keep(diary, when), std::nullopt);
        }
        ASSERT_TRUE(SaveStore(diary, Entries(20)).Ok);
        const QByteArray replaced = ReadAll(diary);
        ASSERT_EQ(backups.Keep(diary, row.now), std::nullopt);
        const std::vector<BackupInfo> kept = backups.List(diary);
        ASSERT_EQ(kept.size(), kKeptBackups);
        EXPECT_EQ(ReadAll(kept.front().Path), replaced); // the newest is the last save's
        EXPECT_EQ(kept.front().Entries, 20);
        EXPECT_EQ(kept.back().Entries, 3); // the two oldest went
    }
}

TEST(DiaryBackups, CopiesKeptBeforeTheNumbersCountAsTheOldest)
{
    QTemporaryDir dir;
    const DiaryBackups backups(dir.filePath("backups").toStdString());
    const std::string diary = dir.filePath("home.ivr").toStdString();
    ASSERT_TRUE(SaveStore(diary, Entries(1)).Ok);
    const QDir folder(QString::fromStdString(backups.FolderOf(diary)));
    ASSERT_TRUE(folder.mkpath("."));
    for (const char *old : {"20301224-100000-00.ivr", "20301224-100000-01.ivr"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(diary), folder.filePath(old)));
    ASSERT_TRUE(SaveStore(diary, Entries(2)).Ok);
    ASSERT_EQ(backups.Keep(diary, {Day(2026, 12, 24), 600, 0}), std::nullopt);
    const std::vector<BackupInfo> kept = backups.List(diary);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].SavedAt, "2026-12-24 10:00:00"); // numbered, so newer than 2030's
    EXPECT_EQ(kept[0].Entries, 2);
    EXPECT_EQ(kept[1].Path, folder.filePath("20301224-100000-01.ivr").toStdString());
    EXPECT_EQ(kept[2].SavedAt, "2030-12-24 10:00:00");
}

// Without a home the user's data folder would be made at the top of the disk: no backup is
// kept there, and the reason is told. XDG_DATA_HOME, where set, still names the place.
TEST(DiaryBackups, WithoutAHomeNothingIsMadeAtTheTopOfTheDisk)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dir;
    const std::string diary = dir.filePath("home.ivr").toStdString();
    ASSERT_TRUE(SaveStore(diary, Entries(1)).Ok);
    for (const char *noHome : {"", "/"}) {
        SCOPED_TRACE(noHome);
        qputenv("HOME", noHome);
        qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DiaryBackups::DefaultRoot(), "");
        const DiaryBackups backups(DiaryBackups::DefaultRoot());
        EXPECT_EQ(backups.Keep(diary, {Day(2026, 12, 24), 600, 0}), "there is no home folder to keep them in (HOME is not set)");
        EXPECT_TRUE(backups.List(diary).empty());
    }
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    EXPECT_EQ(DiaryBackups::DefaultRoot(), dir.filePath("data/Tessaryn/backups").toStdString());
    qputenv("HOME", home);
    if (data.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", data);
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
    const std::optional<std::string> failed = backups.Keep(diary, {Day(2026, 12, 24), 600, 0});
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("cannot be made"), std::string::npos) << *failed;
}

} // namespace
} // namespace tessaryn::platform
