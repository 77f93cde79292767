#pragma once
// Entries for the view tests, in the shape the editor stores them: active, no repeat, no alarm,
// no memo, armed.

#include "data/diary_types.h"

#include <cstdint>

namespace tessaryn::test {

inline DiaryEntry Entry(std::uint8_t type, int date, const char *text)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = static_cast<std::uint16_t>(date);
    e.DueDate = type == kTodo ? static_cast<std::uint16_t>(date) : 0;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1B; // no repeat, active, no alarm, no memo
    e.ItemText = text;
    e.AlarmArmed = 1;
    return e;
}

// A timed entry of an hour from `start` (minutes after midnight).
inline DiaryEntry Timed(int date, int start, const char *text)
{
    DiaryEntry e = Entry(kTimed, date, text);
    e.StartTime = static_cast<std::uint16_t>(start);
    e.Duration = 60;
    return e;
}

} // namespace tessaryn::test
