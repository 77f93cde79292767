// Reading and writing the diary file on disk.

#include "data/diary_writer.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Runs `body` as a user whom permissions bind: in a child process, given up to the unprivileged
// "nobody" when this one is the administrator. Its status: 0 when `body` holds.
int AsAnOrdinaryUser(const std::function<bool()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Leaves the lock of `diary` as a program that ended without letting go of it leaves it.
void LeaveLockOfAnEndedProgram(const std::string &diary)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(QString::fromStdString(LockPathOf(diary)));
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A writable diary in a folder the user may not write cannot be saved, since the new version is
// made beside it first: said as such, so the user can be offered another folder. No lock file
// can be made there either, and the lock says why; a lock an ended program left there, which
// cannot be taken over, is no program holding the diary.
TEST(DiaryFile, AFolderThatCannotBeWrittenIsNamedAsSuch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7555))); // others may enter
    const QString folder = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::string path = (folder + "/diary.ivr").toStdString();
    ASSERT_TRUE(SaveStore(path, OneEntry("first")).Ok);
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555)));
    const int status = AsAnOrdinaryUser([&] {
        const SaveOutcome refused = SaveStore(path, OneEntry("second"));
        DiaryLock lock;
        return !refused.Ok && refused.Failure == SaveFailure::FolderNotWritable &&
               refused.ErrorText == "the folder \"" + folder.toStdString() +
                                        "\" cannot be written, and a save writes the new version there before "
                                        "it takes the old one's place" &&
               lock.Acquire(path) == DiaryLock::Result::NotPossible && lock.Reason() == "its folder cannot be written";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(LoadDiaryFile(path).Diary.Entries[0].ItemText, "first");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"diary.ivr"});

    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    LeaveLockOfAnEndedProgram(path);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555)));
    EXPECT_EQ(AsAnOrdinaryUser([&] {
                  DiaryLock lock;
                  return lock.Acquire(path) == DiaryLock::Result::NotPossible &&
                         lock.Reason() == "its folder cannot be written";
              }),
              0);
    QFile::remove(QString::fromStdString(LockPathOf(path)));
    // Where the folder may be written the diary is saved, and the failure is not a folder's.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    EXPECT_EQ(AsAnOrdinaryUser([&] { return SaveStore(path, OneEntry("second")).Ok; }), 0);
}

// A copy left by a killed save is removed at the next open or save, at once: no save holds it.
// A copy that a save under way holds (locked until it is renamed over the diary) stays, and so
// does anything that is not one of ours.
TEST(DiaryFile, CopiesLeftByAKilledSaveAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("diary.ivr");
    auto leave = [&](const char *name) {
        QFile copy(dir.filePath(name));
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("copy");
    };
    leave(".diary.ivr.saving-Ab12Cd"); // left by a killed save, a moment ago: goes
    leave(".diary.ivr.saving-Zz99zz"); // a save under way in another program: stays
    leave("diary.ivr.backup");         // the user's own: stays
    leave(".other.ivr.saving-Ab12Cd"); // another diary's: stays
    leave("diary.ivr.old123");         // also the user's, whatever its letters
    // The other program's save holds its copy locked, as SaveDiaryFile does.
    const int held = ::open(QFile::encodeName(dir.filePath(".diary.ivr.saving-Zz99zz")).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(SaveStore(path.toStdString(), OneEntry("x")).Ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".diary.ivr.saving-Zz99zz", ".other.ivr.saving-Ab12Cd", "diary.ivr", "diary.ivr.backup",
                           "diary.ivr.old123"}));
    // Once that program is gone, its lock goes with it and the copy is a dead one.
    ::close(held);
    leave(".diary.ivr.saving-Qq77Rr");
    EXPECT_EQ(LoadDiaryFile(path.toStdString()).Status, LoadStatus::Ok); // opening cleans up too
    EXPECT_FALSE(QFile::exists(dir.filePath(".diary.ivr.saving-Qq77Rr")));
    EXPECT_FALSE(QFile::exists(dir.filePath(".diary.ivr.saving-Zz99zz")));
}

// A save whose image would be larger than a diary file may be is refused before anything is
// written, so the program never writes a file it would not open again.
TEST(DiaryFile, ASaveTooLargeToOpenAgainIsRefused)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("diary.ivr").toStdString();
    ASSERT_TRUE(SaveStore(path, OneEntry("kept")).Ok);
    const QByteArray before = ReadAll(QString::fromStdString(path));
    // Address space only: the refusal comes before a byte of it is read, so no page is touched.
    const std::size_t size = static_cast<std::size_t>(kMaxDiaryFileSize) + 1;
    void *area = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    const SaveOutcome refused = SaveDiaryFile(path, std::span<const std::uint8_t>(static_cast<const std::uint8_t *>(area), size));
    ::munmap(area, size);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.ErrorText, "\"" + path + "\" would be 268435457 bytes, more than the 256 MiB a diary file may hold, "
                                 "so it could not be opened again. The file was not written; the one on disk is as it was.");
    EXPECT_EQ(ReadAll(QString::fromStdString(path)), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"diary.ivr"});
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
