#pragma once
// A diary's records for the windows' tests: one untimed entry on 24 December 2026 for each
// text, in order, then the trailing empty slot.

#include "data/diary_types.h"
#include "tests/day_numbers.h"

#include <initializer_list>
#include <vector>

namespace tessaryn::test {

inline std::vector<DiaryEntry> UntimedEntries(std::initializer_list<const char *> texts)
{
    std::vector<DiaryEntry> entries;
    for (const char *text : texts) {
        DiaryEntry e;
        e.ItemType = kUntimed;
        e.ItemDate = Day(2026, 12, 24);
        e.SlotTime = kNoSlot;
        e.ItemFlags = 0x1B;
        e.ItemText = text;
        e.RecordIndex = static_cast<std::uint32_t>(entries.size());
        entries.push_back(e);
    }
    entries.emplace_back();
    return entries;
}

} // namespace tessaryn::test
