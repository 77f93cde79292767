#pragma once
// An iCalendar RRULE as the diary's repeat block: which rules the diary can hold, and the
// block (kind, interval, weekday or month-day mask, monthly pattern) that holds one.

#include "data/diary_types.h"

#include <libical/ical.h>

namespace tessaryn::exchange {

// How an import rule maps onto a repeat block; Holdable false when the diary cannot hold it.
struct MappedRule {
    bool Holdable = false;
    RepeatBlock Block;
};

// The repeat block of `rec` for a series whose first date is the diary day `startDay` (whose
// weekday and day of the month stand in for missing BYDAY and BYMONTHDAY lists). The block's
// end and exceptions are left to the caller. Not holdable: an interval outside 1..256, BYSECOND,
// BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO or BYSETPOS, and each BY list the diary has no mask for.
MappedRule MapRule(const icalrecurrencetype &rec, int startDay);

} // namespace tessaryn::exchange
