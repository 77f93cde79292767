#pragma once
// A diary as the session holds it for the fills: its table and the repeat rules kept with it.

#include "data/entry_table.h"
#include "engine/day_listing.h"

#include <utility>
#include <vector>

namespace tessaryn::bench {

struct KeptDiary {
    explicit KeptDiary(std::vector<DiaryEntry> records) : Entries(std::move(records)), Rules(Entries) {}
    EntryTable Entries;
    RuleIndex Rules;
};

} // namespace tessaryn::bench
