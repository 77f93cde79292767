#pragma once
// The sync state on disk: a hidden file beside the diary (".NAME.ivr.sync"), replaced
// atomically as the diary is, so a sync killed at any point leaves the last state whole.

#include "sync/sync_state.h"

#include <optional>
#include <string>

namespace tessaryn::sync {

// Where the state of the diary at `diaryPath` is kept.
std::string StatePathOf(const std::string &diaryPath);

// The state kept for the diary at `diaryPath`: empty (a first sync) when there is none; Error
// says why a file that is there could not be used (then the state is empty too).
StateRead ReadStateFile(const std::string &diaryPath);

// Replaces the kept state; the reason when it could not be written (the old one then stays).
std::optional<std::string> WriteStateFile(const std::string &diaryPath, const SyncState &state);

} // namespace tessaryn::sync
