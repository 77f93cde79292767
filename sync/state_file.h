#pragma once
// The sync state on disk: a hidden file beside the diary (".NAME.ivr.sync"), replaced
// atomically as the diary is, so a sync killed at any point leaves the last state whole.

#include "sync/sync_state.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaryn::sync {

// Where the state of the diary at `diaryPath` is kept.
std::string StatePathOf(const std::string &diaryPath);

// The state kept for the diary at `diaryPath`: empty (a first sync) when there is none; Error
// says why a file that is there could not be used (then the state is empty too).
StateRead ReadStateFile(const std::string &diaryPath);

// Replaces the kept state; the reason when it could not be written (the old one then stays).
std::optional<std::string> WriteStateFile(const std::string &diaryPath, const SyncState &state);

// Keeps a running sync's state after each item at the cost of that item, not of the whole
// state: the first Keep replaces the state file whole, naming a new journal beside it
// (".NAME.ivr.sync-journal"); each later one appends the items it names to that journal,
// flushed to disk before it returns. ReadStateFile replays the journal; WriteStateFile ends it.
class StateKeeper {
public:
    explicit StateKeeper(std::string diaryPath) : diaryPath_(std::move(diaryPath)) {}
    // Keeps `state`, whose items `uids` (set or dropped) are all that changed since the last
    // Keep; the reason when it could not.
    std::optional<std::string> Keep(const SyncState &state, const std::vector<std::string> &uids);

private:
    std::string diaryPath_;
    std::string journalId_; // empty until the state was written whole
};

} // namespace tessaryn::sync
