#pragma once
// Tiny records and dates for the engine's tests.

#include "data/date_rules.h"
#include "data/diary_types.h"
#include "tests/day_numbers.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace tessaryn::test {

inline DiaryEntry Entry(std::uint8_t type, int date, std::string text = "entry")
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = static_cast<std::uint16_t>(date);
    e.SlotTime = kNoSlot;
    e.DueDate = type == kTodo ? static_cast<std::uint16_t>(date) : 0;
    e.ItemFlags = 0x1B; // no repeat, active, no symbol, no alarm, no memo
    e.ItemText = std::move(text);
    e.AlarmArmed = 1;
    return e;
}

// A repeating entry of `kind`, every `interval`, ending on `end` (kNoDate = for ever).
inline DiaryEntry Repeating(std::uint8_t kind, int start, int interval = 1, std::string rules = {},
                            int end = kNoDate, std::uint8_t type = kUntimed)
{
    DiaryEntry e = Entry(type, start);
    e.ItemFlags &= static_cast<std::uint8_t>(~1U);
    e.RepeatInfo.RepeatKind = kind;
    e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(interval - 1);
    e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(end);
    e.RepeatInfo.RepeatEntryType = type;
    e.RepeatInfo.RepeatDays = std::move(rules);
    return e;
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

} // namespace tessaryn::test
