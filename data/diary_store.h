#pragma once
// The open diary: its records, the repeat records as loaded, the to-do list names, the entry
// defaults and the few flags and paths the application shares.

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
    bool FileChanged = false;
    std::string CurrentFileName;
    bool AskFileName = false;
    std::string DiaryDirectory;
    std::string StartDirectory;
    std::string LinkProgram;
    std::string DataProgram;
    EntryDefaults Defaults;
    bool DefaultsLoaded = false;

    // One empty record, no repeat records, and the single to-do list "Todo". Paths, flags
    // and defaults are left alone.
    void Reset();
    // Grows Entries by one all-zero record and returns it.
    DiaryEntry &AppendEmptyRecord();
    // The built-in entry defaults; clears DefaultsLoaded.
    void SetBuiltInDefaults();
};

} // namespace tessaryn
