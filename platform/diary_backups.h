#pragma once
// The versions a save replaces. Before each save the diary as it stands on disk is copied into
// a folder of its own under the user's data folder (one folder per diary path), numbered in the
// order the saves came and named by their moment; the newest kKeptBackups of each diary (by
// that order, whatever the clock said) are kept.

#include "platform/clock.h"

#include <cstdint>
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

class DiaryBackups {
public:
    // Backups live under `root`; DefaultRoot() is "Tessaryn/backups" in the user's data folder
    // (~/.local/share on Linux), or empty when there is no such folder (no home): then no
    // backup is kept and Keep says why.
    explicit DiaryBackups(std::string root);
    static std::string DefaultRoot();

    // Copies the file at `diary` into its folder as the version replaced at `when`, then drops
    // the oldest beyond kKeptBackups. Nothing to copy when there is no such file. The reason
    // when the copy could not be made.
    std::optional<std::string> Keep(const std::string &diary, const Moment &when) const;
    // The kept versions of `diary`, newest first.
    std::vector<BackupInfo> List(const std::string &diary) const;
    // The folder that holds the versions of `diary`.
    std::string FolderOf(const std::string &diary) const;

private:
    std::string root_;
};

} // namespace tessaryn::platform
