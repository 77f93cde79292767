#pragma once
// The diary's content: its records, the repeat records as loaded, the to-do list names and the
// entry defaults. What the application keeps about it (its name, whether it has unsaved
// changes) lives with the session.

#include "data/diary_types.h"
#include "data/entry_table.h"
#include "data/repeat_table.h"

#include <memory>
#include <string>
#include <vector>

namespace tessaryn {

struct DiaryStore {
    // The records; loaded ones are read from the file image, which the tables keep.
    EntryTable Entries{std::vector<DiaryEntry>(1)};
    RepeatTable RepeatRecords = RepeatTable(1);
    std::vector<std::string> TodoListNames{"Todo"};
    EntryDefaults Defaults;
    bool DefaultsLoaded = false;

    // One empty record, no repeat records, and the single to-do list "Todo". The defaults are
    // left alone.
    void Reset();
    // The built-in entry defaults; clears DefaultsLoaded.
    void SetBuiltInDefaults();
};

} // namespace tessaryn
