#pragma once
// Loading and writing a diary for a tool command, with the refusal told on one line.

#include "data/diary_store.h"
#include "platform/clock.h"

#include <ostream>
#include <string>

namespace tessaryn::cli {

// Loads the file at `path` into `store` (records, repeat records, list names and defaults).
// A file that is missing, unreadable, not a diary or damaged leaves `store` untouched, writes
// one line naming the path and the reason to `err`, and gives false.
bool LoadDiaryForTool(const std::string &path, DiaryStore &store, std::ostream &err);

// Writes `entries` to `path` as the program's saves do: the version it replaces is kept as a
// backup once the new file is in place (a backup that cannot be made is said and does not stop
// the write). False, with the reason said, when it cannot be written.
bool WriteDiary(const std::string &path, const EntryTable &entries, const platform::Clock &clock, std::ostream &err);

} // namespace tessaryn::cli
