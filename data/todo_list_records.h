#pragma once
// The diary's own records of its to-do lists: a name record for each list (type 9: a byte the
// organiser leaves 0, the list's number, the name in 21 characters padded with blanks) and one
// count record (type 11: 0, then the number of the last list). A list the diary gains (an
// import's new category) must be written as these, or the next load does not know it.

#include "data/diary_types.h"
#include "data/entry_table.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn {

struct TodoListRecords {
    std::vector<std::pair<std::uint32_t, DiaryEntry>> Replaced; // records of `entries` rewritten
    std::vector<DiaryEntry> Added;                             // records to add to the diary
};

// What `entries` must gain so that a load reads `names` (lists 0.., at most 100) as its to-do
// lists: a name record for each list that has none or another name, and the count record.
// Nothing when the records already say so.
TodoListRecords TodoListRecordsFor(const EntryTable &entries, const std::vector<std::string> &names);

} // namespace tessaryn
