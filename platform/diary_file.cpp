#include "platform/diary_file.h"

#include "data/ansi_text.h"
#include "data/diary_writer.h"
#include "platform/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaryn::platform {

namespace {

std::string Quoted(const std::string &path) { return "\"" + path + "\""; }

std::string TooLargeText(const std::string &path)
{
    return Quoted(path) + " is larger than 256 MiB, the most a diary file may hold.";
}

std::string NotRegularText(const std::string &path) { return NotRegularFileText(path) + "."; }

// Why an image is too large to be saved, or nothing.
std::optional<std::string> TooLargeToSave(const std::string &path, std::size_t size)
{
    if (static_cast<std::int64_t>(size) <= kMaxDiaryFileSize)
        return std::nullopt;
    return Quoted(path) + " would be " + std::to_string(size) +
           " bytes, more than the 256 MiB a diary file may hold, so it could not be opened again. "
           "The file was not written; the one on disk is as it was.";
}

// Parses what was read into the outcome.
void Parse(std::vector<std::uint8_t> &&bytes, LoadOutcome &outcome)
{
    ParseResult parsed = ParseDiary(std::move(bytes));
    switch (parsed.Status) {
    case ParseStatus::WrongMagic:
        outcome.Status = LoadStatus::WrongMagic;
        break;
    case ParseStatus::ShortHeader:
        outcome.Status = LoadStatus::Damaged;
        outcome.ErrorText = "The file ends inside its header.";
        break;
    case ParseStatus::TooLarge:
        outcome.Status = LoadStatus::Damaged;
        outcome.ErrorText = "The file holds more than a diary can: it is 2 GB or more, or has over 134 million records.";
        break;
    case ParseStatus::Ok:
        outcome.Diary = std::move(parsed.Diary);
        break;
    }
}

// The name of the temporary file a save writes beside the diary before it takes the diary's
// place: hidden, and spelled so that it can only be one of ours.
QString TemporaryTemplate(const QFileInfo &diary)
{
    return diary.absoluteDir().filePath("." + diary.fileName() + ".saving-XXXXXX");
}

// Whether a save under way is writing `copy`: a save holds a lock on its copy from the moment
// it makes it until it has renamed it over the diary, so a copy nobody holds is a dead save's.
bool BeingWritten(const QFileInfo &copy) { return HeldByASaveUnderWay(copy.absoluteFilePath().toStdString()); }

// Removes what a save that was killed before it finished left beside the diary.
void RemoveStaleCopies(const QString &diary)
{
    const QFileInfo info(diary);
    const QDir folder = info.absoluteDir();
    const QRegularExpression copy("^\\." + QRegularExpression::escape(info.fileName()) + "\\.saving-[A-Za-z0-9]{6}$");
    const QStringList pattern{"." + info.fileName() + ".saving-*"};
    for (const QFileInfo &candidate : folder.entryInfoList(pattern, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!copy.match(candidate.fileName()).hasMatch() || candidate.isSymLink() || BeingWritten(candidate))
            continue;
        QFile::remove(candidate.absoluteFilePath());
    }
}

// What a file that could not be read gives: why, and no diary.
LoadOutcome NotRead(const FileRead &read, const std::string &path)
{
    LoadOutcome outcome;
    switch (read.Status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
        outcome.Status = LoadStatus::Missing;
        break;
    case FileReadStatus::Unreadable:
        outcome.Status = LoadStatus::Unreadable;
        outcome.ErrorText = read.ErrorText;
        break;
    case FileReadStatus::NotRegular:
        outcome.Status = LoadStatus::Refused;
        outcome.ErrorText = NotRegularText(path);
        break;
    case FileReadStatus::TooLarge:
        outcome.Status = LoadStatus::Refused;
        outcome.ErrorText = TooLargeText(path);
        break;
    }
    return outcome;
}

// Reads the file, parses it, and once it has opened as a diary clears what killed saves left
// beside it.
LoadOutcome LoadDiaryFileUnguarded(const std::string &path)
{
    FileRead read = ReadRegularFile(path, kMaxDiaryFileSize);
    if (read.Status != FileReadStatus::Ok)
        return NotRead(read, path);
    LoadOutcome outcome;
    std::vector<std::uint8_t> bytes = std::move(read.Bytes);
    outcome.Stamp = StampOf(path, bytes);
    Parse(std::move(bytes), outcome);
    if (outcome.Status == LoadStatus::Ok)
        RemoveStaleCopies(QString::fromStdString(path));
    return outcome;
}

} // namespace

LoadOutcome LoadDiaryFile(const std::string &path)
{
    try {
        return LoadDiaryFileUnguarded(path);
    } catch (const std::bad_alloc &) {
        // A damaged file of millions of tiny records can ask for more than the machine has.
        LoadOutcome outcome;
        outcome.Status = LoadStatus::Refused;
        outcome.ErrorText = Quoted(path) + " cannot be opened: its records need more memory than is free.";
        return outcome;
    }
}


#ifdef Q_OS_UNIX

namespace {

SaveOutcome Failed(std::string text, SaveFailure failure = SaveFailure::Other)
{
    SaveOutcome outcome;
    outcome.Failure = failure;
    outcome.ErrorText = std::move(text);
    return outcome;
}

// Why no temporary file could be made beside the diary: a folder this user may not write (or
// one on a read-only disk) is named as such, since the diary itself may well be writable.
SaveOutcome TemporaryFailed(const QFileInfo &target, const QTemporaryFile &temporary)
{
    const QString folder = target.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return Failed("the folder " + Quoted(folder.toStdString()) +
                          " cannot be written, and a save writes the new version there before it takes the "
                          "old one's place",
                      SaveFailure::FolderNotWritable);
    return Failed(temporary.errorString().toStdString());
}

// The reason for a failed write: the disk being full is named as such, with what the diary
// needs; anything else in the system's own words.
std::string WriteFailure(int savedErrno, const std::string &path, std::size_t size)
{
    if (savedErrno == ENOSPC || savedErrno == EDQUOT)
        return "the disk is full: " + Quoted(path) + " needs " + std::to_string(size) + " bytes";
    return savedErrno != 0 ? std::strerror(savedErrno) : "the file could not be written";
}


// The diary a save replaces, a link followed to the file it stands for, and what that file is
// as the save begins.
struct SaveTarget {
    QFileInfo Info;
    std::string FinalPath; // in the file system's encoding
    bool Replacing = false; // a file is there
    struct stat Old {};
};

SaveTarget TargetOf(const std::string &path)
{
    SaveTarget target;
    target.Info = QFileInfo(QString::fromStdString(path));
    if (target.Info.isSymLink() && target.Info.exists())
        target.Info = QFileInfo(target.Info.canonicalFilePath()); // the diary the link stands for
    target.FinalPath = QFile::encodeName(target.Info.absoluteFilePath()).toStdString();
    target.Replacing = ::stat(target.FinalPath.c_str(), &target.Old) == 0;
    return target;
}

// Why the image may not be saved over the target, or nothing.
std::optional<std::string> Refusal(const std::string &path, std::size_t size, const SaveTarget &target)
{
    if (std::optional<std::string> refusal = TooLargeToSave(path, size))
        return refusal;
    if (target.Replacing && !S_ISREG(target.Old.st_mode))
        return NotRegularText(path);
    // The owner's write bit decides, so that a read-only diary stays read-only for the
    // administrator too, who could otherwise replace it.
    if (target.Replacing && ((target.Old.st_mode & S_IWUSR) == 0 || ::access(target.FinalPath.c_str(), W_OK) != 0))
        return Quoted(path) + " is read-only.";
    return std::nullopt;
}

// The mode and owner of the diary replaced, or what any new file of the user's gets.
void GiveModeAndOwner(int fd, const SaveTarget &target)
{
    if (target.Replacing) {
        ::fchmod(fd, target.Old.st_mode & 07777);
        // Only the administrator may give the file back to its owner; a refusal leaves it theirs.
        if (::geteuid() == 0 && ::fchown(fd, target.Old.st_uid, target.Old.st_gid) != 0)
            errno = 0;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

// Writes the image whole to the copy, gives it its mode and owner and flushes it to the disk;
// why that failed, or nothing.
std::optional<std::string> WriteCopy(QTemporaryFile &copy, std::span<const std::uint8_t> image,
                                     const SaveTarget &target, const std::string &path)
{
    const int fd = static_cast<int>(copy.handle());
    const auto size = static_cast<qint64>(image.size());
    errno = 0;
    if (copy.write(reinterpret_cast<const char *>(image.data()), size) != size || !copy.flush())
        return WriteFailure(errno, path, image.size());
    GiveModeAndOwner(fd, target);
    errno = 0;
    if (::fsync(fd) != 0)
        return WriteFailure(errno, path, image.size());
    return std::nullopt;
}

// Renames the copy over the diary while it is still open and locked, so there is no moment
// when the copy looks dead; why that failed, or nothing.
std::optional<std::string> RenameOverDiary(QTemporaryFile &copy, const SaveTarget &target)
{
    const std::string copyPath = QFile::encodeName(copy.fileName()).toStdString();
    if (::rename(copyPath.c_str(), target.FinalPath.c_str()) != 0)
        return std::strerror(errno);
    copy.setAutoRemove(false); // it is the diary now
    copy.close();
    return std::nullopt;
}

// The rename itself reaches the disk with the folder's own entry.
void SyncFolder(const QFileInfo &diary)
{
    if (const int folder = ::open(QFile::encodeName(diary.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

SaveOutcome SaveDiaryFile(const std::string &path, std::span<const std::uint8_t> image, const KeepReplaced &keep,
                          const SaveStepHook &hook)
{
    // Written whole to a temporary file beside the diary, flushed to the disk, then renamed over
    // it in one step: a crash, a kill or a full disk leaves either the old diary or the new one.
    // The temporary file has a name of its own (see TemporaryTemplate), so that what a killed
    // save leaves behind can be told from anything of the user's and removed.
    const SaveTarget target = TargetOf(path);
    if (const std::optional<std::string> refusal = Refusal(path, image.size(), target))
        return Failed(*refusal);

    QTemporaryFile copy(TemporaryTemplate(target.Info));
    if (!copy.open())
        return TemporaryFailed(target.Info, copy);
    // Held until the copy is the diary: another program's open or save leaves a locked copy be.
    ::flock(static_cast<int>(copy.handle()), LOCK_EX);
    if (const std::optional<std::string> failure = WriteCopy(copy, image, target, path))
        return Failed(*failure);
    const auto reached = [&](SaveStep step) { return !hook || hook(step); };
    if (!reached(SaveStep::Written))
        return Failed("the save was stopped after writing its copy");

    // The version on disk is set aside only now that the new one is whole, and becomes a backup
    // only once the new one has its place: a save that fails before then leaves the backups
    // as they were, and one that is killed leaves at most a set-aside copy, removed later.
    SetAsideVersion replaced;
    std::optional<std::string> backupFailure;
    if (target.Replacing && keep.Backups != nullptr)
        backupFailure = keep.Backups->SetAside(path, replaced);
    if (!reached(SaveStep::SetAside))
        return Failed("the save was stopped after setting the old version aside");

    if (const std::optional<std::string> failure = RenameOverDiary(copy, target))
        return Failed(*failure);
    SyncFolder(target.Info);
    reached(SaveStep::Replaced);

    if (!backupFailure && !replaced.Empty())
        backupFailure = keep.Backups->Keep(path, replaced, keep.When, hook);
    RemoveStaleCopies(target.Info.absoluteFilePath());
    SaveOutcome outcome;
    outcome.Ok = true;
    outcome.Stamp = StampOf(path, image);
    outcome.BackupFailure = std::move(backupFailure);
    return outcome;
}

#else

SaveOutcome SaveDiaryFile(const std::string &path, std::span<const std::uint8_t> image, const KeepReplaced &keep,
                          const SaveStepHook &hook)
{
    SaveOutcome outcome;
    outcome.Failure = SaveFailure::Other;
    if (const std::optional<std::string> refusal = TooLargeToSave(path, image.size())) {
        outcome.ErrorText = *refusal;
        return outcome;
    }
    const QString name = QString::fromStdString(path);
    const QFileInfo existing(name);
    if (existing.exists() && !existing.isWritable()) {
        outcome.ErrorText = Quoted(path) + " is read-only.";
        return outcome;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    const auto size = static_cast<qint64>(image.size());
    // QSaveFile keeps a write error and refuses to commit, so a full disk is caught at commit.
    if (file.write(reinterpret_cast<const char *>(image.data()), size) != size || !file.flush()) {
        outcome.ErrorText = file.errorString().toStdString();
        file.cancelWriting();
        file.commit();
        return outcome;
    }
    const auto reached = [&](SaveStep step) { return !hook || hook(step); };
    SetAsideVersion replaced;
    std::optional<std::string> backupFailure;
    if (existing.exists() && keep.Backups != nullptr)
        backupFailure = keep.Backups->SetAside(path, replaced);
    if (!reached(SaveStep::Written) || !reached(SaveStep::SetAside)) {
        file.cancelWriting();
        file.commit();
        outcome.ErrorText = "the save was stopped";
        return outcome;
    }
    if (!file.commit()) {
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    reached(SaveStep::Replaced);
    if (!backupFailure && !replaced.Empty())
        backupFailure = keep.Backups->Keep(path, replaced, keep.When, hook);
    outcome.BackupFailure = std::move(backupFailure);
    outcome.Failure = SaveFailure::None;
    outcome.Ok = true;
    outcome.Stamp = StampOf(path, image);
    return outcome;
}

#endif

SaveOutcome SaveStore(const std::string &path, const EntryTable &entries, const KeepReplaced &keep)
{
    const BuildResult built = BuildDiaryImage(entries);
    if (built.Error) {
        SaveOutcome outcome;
        outcome.Failure = SaveFailure::Other;
        outcome.ErrorText = AnsiToUtf8(DescribeBuildError(*built.Error));
        return outcome;
    }
    return SaveDiaryFile(path, built.Bytes, keep);
}

} // namespace tessaryn::platform
