#pragma once
// A change to a table's records as one value: records replaced in place and records appended.
// Every change to the diary is one of these, so it can be applied, undone and applied again.

#include "data/diary_types.h"
#include "data/entry_table.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tessaryn {

struct RecordWrites {
    std::vector<std::pair<std::uint32_t, DiaryEntry>> Replaced; // index and its new record
    std::vector<DiaryEntry> Appended;                          // after the last record, in order

    bool empty() const { return Replaced.empty() && Appended.empty(); }
};

// Places `records` where the diary puts new entries from elsewhere: the table ends with one
// empty slot; each record takes that slot's place and a new empty slot follows it. Each
// record's RecordIndex becomes its place.
RecordWrites BeforeTrailingSlot(const EntryTable &entries, std::span<const DiaryEntry> records);

// Writes `writes` into `entries` (replacements first; each index < entries.size()).
void ApplyWrites(EntryTable &entries, const RecordWrites &writes);

} // namespace tessaryn
