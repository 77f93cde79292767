#pragma once
// Loading a diary for a tool command, with the refusal told on one line.

#include "data/diary_store.h"

#include <ostream>
#include <string>

namespace tessaryn::cli {

// Loads the file at `path` into `store` (records, repeat records, list names and defaults).
// A file that is missing, unreadable, not a diary or damaged leaves `store` untouched, writes
// one line naming the path and the reason to `err`, and gives false.
bool LoadDiaryForTool(const std::string &path, DiaryStore &store, std::ostream &err);

} // namespace tessaryn::cli
