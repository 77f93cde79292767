// Reading and writing the diary file on disk.

#include "data/diary_writer.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn::platform {
namespace {

std::vector<DiaryEntry> OneEntry(const std::string &text)
{
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemDate = 10000;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1B;
    e.ItemText = text;
    return {e, DiaryEntry{}};
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DiaryFile, ReadOutcomesAreDistinct)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.ivr");
    ASSERT_TRUE(SaveStore(good.toStdString(), OneEntry("Hi")).Ok);
    QFile text(dir.filePath("notes.ivr"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Dear diary, today nothing happened.");
    text.close();
    QFile cut(dir.filePath("cut.ivr"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("IvarelFileType*");
    cut.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ivr"));
    // Special files: none may block the reader or fill the memory.
    const std::string fifo = dir.filePath("pipe.ivr").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    namespace fs = std::filesystem;
    fs::create_symlink(dir.filePath("loop2.ivr").toStdString(), dir.filePath("loop1.ivr").toStdString());
    fs::create_symlink(dir.filePath("loop1.ivr").toStdString(), dir.filePath("loop2.ivr").toStdString());
    fs::create_symlink(good.toStdString(), dir.filePath("link.ivr").toStdString());
    QFile huge(dir.filePath("huge.ivr")); // sparse: no disk is used for its zeros
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxDiaryFileSize + 1));
    huge.close();

    struct Case {
        QString path;
        LoadStatus status;
        const char *message; // a part of ErrorText, or nothing to check
    } cases[] = {
        {good, LoadStatus::Ok, nullptr},
        {dir.filePath("link.ivr"), LoadStatus::Ok, nullptr},
        {dir.filePath("missing.ivr"), LoadStatus::Missing, nullptr},
        {dir.filePath("folder.ivr"), LoadStatus::Refused, "folder.ivr\" is not a regular file."},
        {QString::fromStdString(fifo), LoadStatus::Refused, "pipe.ivr\" is not a regular file."},
        {"/dev/zero", LoadStatus::Refused, "\"/dev/zero\" is not a regular file."},
        {dir.filePath("loop1.ivr"), LoadStatus::Unreadable, "symbolic links"},
        {dir.filePath("huge.ivr"), LoadStatus::Refused, "is larger than 256 MiB"},
        {dir.filePath("notes.ivr"), LoadStatus::WrongMagic, nullptr},
        {dir.filePath("cut.ivr"), LoadStatus::Damaged, nullptr},
    };
    for (const Case &c : cases) {
        const LoadOutcome outcome = LoadDiaryFile(c.path.toStdString());
        EXPECT_EQ(outcome.Status, c.status) << c.path.toStdString();
        if (c.message != nullptr) {
            EXPECT_NE(outcome.ErrorText.find(c.message), std::string::npos) << outcome.ErrorText;
        }
    }
    if (::geteuid() != 0) { // the administrator reads every file
        QFile locked(dir.filePath("locked.ivr"));
        ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
        locked.close();
        locked.setPermissions({});
        const LoadOutcome outcome = LoadDiaryFile(locked.fileName().toStdString());
        EXPECT_EQ(outcome.Status, LoadStatus::Unreadable);
        EXPECT_FALSE(outcome.ErrorText.empty());
    }
    EXPECT_EQ(LoadDiaryFile(good.toStdString()).Diary.Entries[0].ItemText, "Hi");
}

TEST(DiaryFile, SaveReplacesTheFileOrLeavesItWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("diary.ivr");
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("first")).Ok);
    const QByteArray first = ReadAll(path);

    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("second")).Ok);
    const BuildResult expected = BuildDiaryImage(OneEntry("second"));
    EXPECT_EQ(ReadAll(path), QByteArray(reinterpret_cast<const char *>(expected.Bytes.data()),
                                        static_cast<qsizetype>(expected.Bytes.size())));

    // A record too long for the layout: refused with the entry's name, the file untouched.
    std::vector<DiaryEntry> tooLong = OneEntry("Long memo");
    tooLong[0].ItemFlags &= ~0x10;
    tooLong[0].MemoText.assign(5000, 'x');
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("first")).Ok);
    const SaveOutcome refused = SaveStore(path.toStdString(), tooLong);
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.ErrorText.find("Long memo"), std::string::npos);
    EXPECT_EQ(ReadAll(path), first);

    // A folder that does not exist: the reason is given and nothing is left behind.
    const SaveOutcome failed = SaveStore(dir.filePath("no/such/folder/d.ivr").toStdString(), OneEntry("x"));
    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.ErrorText.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"diary.ivr"});
}

// The owner's, group's and others' bits; Qt's "user" bits say what this process may do.
constexpr QFileDevice::Permissions kModeBits = QFileDevice::Permissions(0x7077);

TEST(DiaryFile, SaveKeepsPermissionsAndRefusesAReadOnlyDiary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("diary.ivr");
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("first")).Ok);
    const QByteArray first = ReadAll(path);

    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("second")).Ok);
    EXPECT_EQ(QFileInfo(path).permissions() & kModeBits, (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup) & kModeBits);
    const QByteArray second = ReadAll(path);
    EXPECT_NE(second, first);

    // Read-only: refused, for the administrator too, and left exactly as it was.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(path, readOnly);
    const SaveOutcome refused = SaveStore(path.toStdString(), OneEntry("third"));
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.ErrorText, "\"" + path.toStdString() + "\" is read-only.");
    EXPECT_EQ(ReadAll(path), second);
    EXPECT_EQ(QFileInfo(path).permissions() & kModeBits, readOnly & kModeBits);
}

TEST(DiaryFile, CopiesLeftByAKilledSaveAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("diary.ivr");
    auto leave = [&](const char *name, int ageSeconds) {
        QFile copy(dir.filePath(name));
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("copy");
        copy.flush();
        // Aged on the clock that stamps files, never before 1970 (a machine without a battery
        // clock starts there).
        const qint64 stamp = std::max<qint64>(0, FileClockSeconds() - ageSeconds);
        EXPECT_TRUE(copy.setFileTime(QDateTime::fromSecsSinceEpoch(stamp), QFileDevice::FileModificationTime));
    };
    leave(".diary.ivr.saving-Ab12Cd", 3600); // left by a killed save: goes
    leave(".diary.ivr.saving-Zz99zz", 0); // may be a save under way this moment: stays
    leave("diary.ivr.backup", 3600); // the user's own: stays
    leave(".other.ivr.saving-Ab12Cd", 3600); // another diary's: stays
    leave("diary.ivr.old123", 3600); // also the user's, whatever its letters
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("x")).Ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".diary.ivr.saving-Zz99zz", ".other.ivr.saving-Ab12Cd", "diary.ivr", "diary.ivr.backup",
                           "diary.ivr.old123"}));
    leave(".diary.ivr.saving-Qq77Rr", 3600);
    EXPECT_EQ(LoadDiaryFile(path.toStdString()).Status, LoadStatus::Ok); // opening cleans up too
    EXPECT_FALSE(QFile::exists(dir.filePath(".diary.ivr.saving-Qq77Rr")));
}

TEST(DiaryFile, AFullDiskIsNamedAndTheOldFileStays)
{
    QTemporaryDir dir;
    const std::string disk = dir.filePath("small").toStdString();
    std::filesystem::create_directory(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small disk needs the administrator's right to mount one (errno " << errno << ")";
    const std::string path = disk + "/diary.ivr";
    EXPECT_TRUE(SaveStore(path, OneEntry("small enough")).Ok);
    const QByteArray before = ReadAll(QString::fromStdString(path));
    std::vector<DiaryEntry> large = OneEntry("large");
    for (int i = 0; i < 400; ++i)
        large.insert(large.begin(), OneEntry(std::string(200, 'a' + i % 26))[0]);
    const SaveOutcome full = SaveStore(path, large);
    const QByteArray after = ReadAll(QString::fromStdString(path));
    const QStringList left = QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden);
    ::umount(disk.c_str());
    EXPECT_FALSE(full.Ok);
    EXPECT_EQ(full.ErrorText.rfind("the disk is full: \"" + path + "\" needs ", 0), 0u) << full.ErrorText;
    EXPECT_EQ(after, before);
    EXPECT_EQ(left, QStringList{"diary.ivr"});
}

} // namespace
} // namespace tessaryn::platform
