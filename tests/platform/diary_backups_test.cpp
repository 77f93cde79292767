// The versions that saves replace: kept per diary path, the newest ten, listed newest first.

#include "data/diary_writer.h"
#include "platform/diary_backups.h"
#include "platform/diary_file.h"
#include "tests/day_numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_TRUE(SaveStore(diary, Entries(12)).Ok);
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

std::vector<std::uint8_t> Image(int entries) { return BuildDiaryImage(Entries(entries)).Bytes; }

QByteArray Bytes(const std::vector<std::uint8_t> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), static_cast<qsizetype>(image.size()));
}

// What the backups of `diary` hold, newest first.
std::vector<QByteArray> KeptVersions(const DiaryBackups &backups, const std::string &diary)
{
    std::vector<QByteArray> versions;
    for (const BackupInfo &backup : backups.List(diary))
        versions.push_back(ReadAll(backup.Path));
    return versions;
}

// The names in the backup folder that are not backups, nor a version a save set aside.
QStringList StrayNames(const DiaryBackups &backups, const std::string &diary)
{
    const QRegularExpression backup("^\\d{6}-\\d{8}-\\d{6}\\.ivr$|^\\.replaced-[0-9a-f]{8}$");
    QStringList stray;
    for (const QString &name : QDir(QString::fromStdString(backups.FolderOf(diary))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!backup.match(name).hasMatch())
            stray << name;
    return stray;
}

// A save keeps the version it replaces only once the new file has taken its place. Refused,
// failed or killed at any step, it leaves the backups with every version they had and nothing
// else that looks like a backup; what a killed save set aside goes at the next save.
TEST(DiaryBackups, ASaveKeepsTheReplacedVersionOnlyOnceTheNewFileIsInPlace)
{
    enum class Fault { None, ReadOnly, FailAt, KillAt };
    struct Row {
        const char *name;
        Fault fault;
        SaveStep step;
        bool replaced;   // the diary holds the new version afterwards
        bool backupKept; // the version it replaced is the newest backup afterwards
    };
    const Row rows[] = {
        {"a save that completes", Fault::None, SaveStep::Written, true, true},
        {"refused: the diary is read-only", Fault::ReadOnly, SaveStep::Written, false, false},
        {"failed once its copy was written", Fault::FailAt, SaveStep::Written, false, false},
        {"failed once the old version was set aside", Fault::FailAt, SaveStep::SetAside, false, false},
        {"killed once its copy was written", Fault::KillAt, SaveStep::Written, false, false},
        {"killed once the old version was set aside", Fault::KillAt, SaveStep::SetAside, false, false},
        {"killed once the new file was in place", Fault::KillAt, SaveStep::Replaced, true, false},
        {"killed once the backup had its name", Fault::KillAt, SaveStep::BackupNamed, true, true},
    };
    // Backups on the diary's own disk hold links to its old versions; on another disk, copies.
    QTemporaryDir otherDisk(QDir::cleanPath("/dev/shm/backups-XXXXXX"));
    for (const bool sameDisk : {true, false}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (sameDisk ? ", backups on the diary's disk" : ", backups on another disk"));
            if (!sameDisk && !otherDisk.isValid())
                continue;
            QTemporaryDir dir;
            const DiaryBackups backups((sameDisk ? dir.filePath("backups") : otherDisk.filePath(row.name)).toStdString());
            const std::string diary = dir.filePath("home.ivr").toStdString();
            // Three saves of three versions: the first two are kept.
            for (int version = 1; version <= 3; ++version)
                ASSERT_TRUE(SaveDiaryFile(diary, Image(version), {&backups, {Day(2026, 12, 24), 600 + version, 0}}).Ok);
            const std::vector<QByteArray> before = KeptVersions(backups, diary);
            ASSERT_EQ(before, (std::vector<QByteArray>{Bytes(Image(2)), Bytes(Image(1))}));
            const KeepReplaced keep{&backups, {Day(2026, 12, 24), 610, 0}};

            if (row.fault == Fault::KillAt) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    SaveDiaryFile(diary, Image(4), keep, [&](SaveStep step) {
                        if (step == row.step)
                            ::_exit(0); // as a kill: nothing is tidied up
                        return true;
                    });
                    ::_exit(1);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save never reached that step";
            } else {
                if (row.fault == Fault::ReadOnly) {
                    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(diary), QFileDevice::ReadOwner));
                }
                const SaveOutcome saved = SaveDiaryFile(diary, Image(4), keep, [&](SaveStep step) {
                    return !(row.fault == Fault::FailAt && step == row.step);
                });
                EXPECT_EQ(saved.Ok, row.replaced);
            }
            EXPECT_EQ(ReadAll(diary), Bytes(Image(row.replaced ? 4 : 3)));
            std::vector<QByteArray> expected = before;
            if (row.backupKept)
                expected.insert(expected.begin(), Bytes(Image(3)));
            EXPECT_EQ(KeptVersions(backups, diary), expected);
            EXPECT_EQ(StrayNames(backups, diary), QStringList{});

            // The next save keeps what it replaces and leaves nothing set aside.
            QFile::setPermissions(QString::fromStdString(diary), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ASSERT_TRUE(SaveDiaryFile(diary, Image(5), {&backups, {Day(2026, 12, 24), 620, 0}}).Ok);
            expected.insert(expected.begin(), Bytes(Image(row.replaced ? 4 : 3)));
            if (expected.size() > 1 && expected[0] == expected[1])
                expected.erase(expected.begin()); // kept already
            EXPECT_EQ(KeptVersions(backups, diary), expected);
            EXPECT_EQ(QDir(QString::fromStdString(backups.FolderOf(diary))).entryList(QDir::Files | QDir::Hidden).size(),
                      expected.size());
        }
    }
}

// Saves of a diary that did not change keep its version once: ten of them push no older
// version out.
TEST(DiaryBackups, AVersionKeptAlreadyIsNotKeptAgain)
{
    QTemporaryDir dir;
    const DiaryBackups backups(dir.filePath("backups").toStdString());
    const std::string diary = dir.filePath("home.ivr").toStdString();
    for (int version = 1; version <= 3; ++version)
        ASSERT_TRUE(SaveDiaryFile(diary, Image(version), {&backups, {Day(2026, 12, 24), 600 + version, 0}}).Ok);
    for (int save = 0; save < 10; ++save)
        ASSERT_TRUE(SaveDiaryFile(diary, Image(3), {&backups, {Day(2026, 12, 24), 700 + save, 0}}).Ok);
    EXPECT_EQ(KeptVersions(backups, diary), (std::vector<QByteArray>{Bytes(Image(3)), Bytes(Image(2)), Bytes(Image(1))}));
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
