#pragma once
// The versions a save replaces. While a save replaces the diary, the version on disk is set
// aside in a folder of its own under the user's data folder (one folder per diary path); once
// the new file is in place it becomes a backup, numbered in the order the saves came and named
// by their moment; the newest kKeptBackups of each diary (by that order, whatever the clock
// said) are kept. A save that does not happen, or is killed, leaves the backups as they were.

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::platform {

inline constexpr std::size_t kKeptBackups = 10;

struct BackupInfo {
    std::string Path;    // the copy, UTF-8
    std::string SavedAt; // "YYYY-MM-DD HH:MM:SS", the moment of the save that replaced it
    std::int64_t Size = 0;
    int Entries = 0; // timed, untimed, anniversary and to-do records in it; -1 when unreadable
};

// Steps of a save that keeps the version it replaces, in their order (see SaveDiaryFile).
enum class SaveStep {
    Written,     // the new image is whole in its temporary file
    SetAside,    // the version on disk is set aside in the backup folder
    Replaced,    // the new file has taken the diary's place
    BackupNamed, // the set-aside version has its backup's name; the oldest not yet dropped
};
// A test's look at a save under way, called as each step is done. False at Written or SetAside
// makes the save fail there, as a failed system call would; later steps cannot fail.
using SaveStepHook = std::function<bool(SaveStep)>;

// The version of a diary set aside while a save replaces it: a hard link to the old file where
// the backups share its disk, else a copy, under a hidden name no backup has. It is held (a
// lock the system drops when the program ends, however it ends) until it is kept or dropped;
// dropping it removes it, and one whose program died is removed by the next save.
class SetAsideVersion {
public:
    SetAsideVersion() = default;
    ~SetAsideVersion();
    SetAsideVersion(SetAsideVersion &&other) noexcept;
    SetAsideVersion &operator=(SetAsideVersion &&other) noexcept;
    bool Empty() const { return path_.empty(); }
    // Removes the set-aside file, if any.
    void Drop();

private:
    friend class DiaryBackups;
    std::string path_;   // the file in the backup folder, native spelling
    int handle_ = -1;    // held open and locked until kept or dropped
};

// Whether a file that a save leaves beside the diary or among its backups while it runs is held
// by a save still under way: the save holds a lock on it, and the system lets go of the lock
// when the program ends, however it ends. Where there are no such locks, whether it changed in
// the last minute.
bool HeldByASaveUnderWay(const std::string &path);

class DiaryBackups {
public:
    // Backups live under `root`; DefaultRoot() is "Tessaryn/backups" in the user's data folder
    // (~/.local/share on Linux), or empty when there is no such folder (no home): then no
    // backup is kept and Keep says why.
    explicit DiaryBackups(std::string root);
    static std::string DefaultRoot();

    // Keeps the file at `diary` as it stands as the version replaced at `when` (SetAside, then
    // Keep). Nothing to keep when there is no such file. The reason when it could not be kept.
    std::optional<std::string> Keep(const std::string &diary, const Moment &when) const;
    // Sets the file at `diary` aside into `version` before a save replaces it; leaves `version`
    // empty when there is no such file. The reason when it could not be set aside.
    std::optional<std::string> SetAside(const std::string &diary, SetAsideVersion &version) const;
    // Makes the set-aside `version` of `diary` its newest backup, replaced at `when`, then drops
    // the oldest beyond kKeptBackups. A version identical to the newest backup is dropped
    // instead: it is kept already. `version` is empty afterwards. The reason on failure.
    std::optional<std::string> Keep(const std::string &diary, SetAsideVersion &version, const Moment &when,
                                    const SaveStepHook &hook = {}) const;
    // The kept versions of `diary`, newest first.
    std::vector<BackupInfo> List(const std::string &diary) const;
    // The folder that holds the versions of `diary`.
    std::string FolderOf(const std::string &diary) const;

private:
    std::optional<std::string> SetAsideBy(const std::string &diary, SetAsideVersion &version, bool mayLink) const;

    std::string root_;
};

} // namespace tessaryn::platform
