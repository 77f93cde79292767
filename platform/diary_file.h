#pragma once
// Reading and writing the diary file itself. Reading gives one of five outcomes the caller can
// report apart; writing replaces the file atomically, so a crash or a full disk mid-save leaves
// the old file whole.

#include "data/diary_reader.h"
#include "platform/diary_backups.h"
#include "platform/diary_lock.h"
#include "platform/file_stamp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaryn::platform {

enum class LoadStatus {
    Ok,
    Missing,     // no file at that path
    Unreadable,  // it exists but cannot be opened or read (ErrorText says why)
    Refused,     // not a regular file, or too large to be a diary (ErrorText is the whole message)
    WrongMagic,  // not a diary file
    Damaged,     // a diary file whose header is cut short
};

// The largest file taken for a diary. The organiser's own diaries stay far below a megabyte;
// anything this large is not one, and reading it whole would only exhaust the memory.
inline constexpr std::int64_t kMaxDiaryFileSize = 256 * 1024 * 1024;

struct LoadOutcome {
    LoadStatus Status = LoadStatus::Ok;
    std::string ErrorText; // the system's reason, for Unreadable
    ParsedDiary Diary;     // meaningful only when Status is Ok
    FileStamp Stamp;       // what was read, when Status is Ok
};

// Reads and parses the file at `path` (UTF-8). Touches no store. Only a regular file (or a
// link to one) is read, and only up to kMaxDiaryFileSize: a pipe, a device or a folder is
// refused before anything could block, and so is a larger file.
LoadOutcome LoadDiaryFile(const std::string &path);

enum class SaveFailure {
    None,
    FolderNotWritable, // no file can be made in the diary's folder, though the diary may be writable
    Other,
};

struct SaveOutcome {
    bool Ok = false;
    SaveFailure Failure = SaveFailure::None; // what kind of failure, when Ok is false
    std::string ErrorText;                   // the reason when Ok is false
    FileStamp Stamp;                         // what was written, when Ok
    // When Ok: why the version the save replaced could not be kept as a backup, if it could not.
    std::optional<std::string> BackupFailure;
};

// Where a save keeps the version it replaces: no backup when Backups is null.
struct KeepReplaced {
    const DiaryBackups *Backups = nullptr;
    Moment When;
};

// Writes `image` to `path` through a temporary file that replaces the old one only when every
// byte has been written and flushed. The new file keeps the old one's permission bits (and its
// owner, where the process may set it); a read-only diary is refused, whoever runs the program.
// A full disk is named as such, and an image larger than a diary file may be (kMaxDiaryFileSize,
// so that it could not be opened again) is refused before anything is written. Copies left
// beside the diary by a save that was killed before it finished are removed.
// With `keep`, the version replaced becomes a backup once the new file is in place, and only
// then: a save that is refused, fails or is killed leaves the backups as they were. A backup
// that cannot be made does not stop the save (BackupFailure says why). `hook` is for tests.
SaveOutcome SaveDiaryFile(const std::string &path, std::span<const std::uint8_t> image, const KeepReplaced &keep = {},
                          const SaveStepHook &hook = {});

// Builds the image of `entries` and saves it as SaveDiaryFile does; a record too long for the
// layout is refused before anything is written, with the message naming the entry.
SaveOutcome SaveStore(const std::string &path, const EntryTable &entries, const KeepReplaced &keep = {});

// The diary file as a service of the windows: loading and saving a whole diary, and the
// versions that saves replaced.
class DiaryFiles {
public:
    virtual ~DiaryFiles() = default;
    virtual LoadOutcome Load(const std::string &path) = 0;
    // Replaces the file at `path` with `image` as SaveDiaryFile does, keeping the version it
    // replaces as a backup made at `when`.
    virtual SaveOutcome Write(const std::string &path, std::span<const std::uint8_t> image, const Moment &when) = 0;
    // The backups of `path`, newest first.
    virtual std::vector<BackupInfo> Backups(const std::string &path) = 0;
    // What the file at `path` holds now, to tell whether someone else changed it.
    virtual FileStamp Stamp(const std::string &path) = 0;
    // Takes into `lock` the lock that tells other programs the diary at `path` is open here.
    virtual DiaryLock::Result LockDiary(const std::string &path, DiaryLock &lock) = 0;
};

// Files on disk, through LoadDiaryFile and SaveDiaryFile; backups under `backupRoot`. Without
// `lockDiaries` no diary is locked (nothing is known of other programs): for a program that
// only reads, as the PDF form does, and for tests that open one file side by side.
class DiskDiaryFiles final : public DiaryFiles {
public:
    explicit DiskDiaryFiles(std::string backupRoot = DiaryBackups::DefaultRoot(), bool lockDiaries = true)
        : backups_(std::move(backupRoot)), lockDiaries_(lockDiaries)
    {
    }
    LoadOutcome Load(const std::string &path) override { return LoadDiaryFile(path); }
    SaveOutcome Write(const std::string &path, std::span<const std::uint8_t> image, const Moment &when) override
    {
        return SaveDiaryFile(path, image, {&backups_, when});
    }
    std::vector<BackupInfo> Backups(const std::string &path) override { return backups_.List(path); }
    FileStamp Stamp(const std::string &path) override { return StampOfFile(path); }
    DiaryLock::Result LockDiary(const std::string &path, DiaryLock &lock) override
    {
        if (!lockDiaries_) {
            lock.Release();
            return DiaryLock::Result::NotUsed;
        }
        return lock.Acquire(path);
    }

private:
    DiaryBackups backups_;
    bool lockDiaries_;
};

} // namespace tessaryn::platform
