#pragma once
// Whether a repeating entry falls on a date.
//
// How this works: a repeating entry is stored once, with its first date S and a rule; it is
// never expanded into copies. OccursOn is the one predicate: it looks at the date and the rule
// only, never at the entry's disabled dates, its crossed-out state or its type; callers apply
// those. NextOccurrence and PreviousOccurrence answer exactly what a day-by-day walk with
// OccursOn over 0..29219 would, but skip whole weeks, months and years that cannot match, so
// their cost does not grow with the age of the rule. Every search is bounded by kLastSearchDay.

#include "data/diary_types.h"

#include <cstdint>

namespace tessaryn {

// 31 December 2049: the searches look no further.
inline constexpr int kLastSearchDay = 29219;
// A RepeatEnd of 0 reads as this day (16 October 2115).
inline constexpr int kZeroRepeatEnd = 53248;

// The calendar fields of one day, computed once and shared by every record asked about it.
struct DayFields {
    int DayNumber = 0;
    int Year = 1970;
    int Month = 1;        // 1..12
    int Day = 1;          // 1..31
    int Weekday = 3;      // 0 Monday .. 6 Sunday
    int MonthIndex = 0;   // 12 x year + month
    int WeekOfMonth = 1;  // (day - 1) div 7 + 1
    bool LastSevenDays = false;
};

DayFields DayFieldsOf(int dayNumber);

// A record's rule decoded once: everything OccursOn reads, in a few bytes, so a fill over many
// days decodes each record once.
struct CompiledRule {
    std::int32_t Start = 0;     // S, the first date
    std::int32_t Last = 0;      // the last date, a RepeatEnd of 0 read as 53248
    std::int32_t Interval = 1;  // N
    std::int32_t StartKey = 0;  // weekly: first day of S's week; monthly: month index of S; yearly: year of S
    std::uint32_t DayMask = 0;  // monthly by date: bit d - 1 for day d
    std::uint8_t Kind = 0;      // RepeatKind AND 7
    std::uint8_t WeekStart = 0; // weekly
    std::uint8_t WeekdayMask = 0;
    std::int8_t PatternWeek = -1; // monthly by day: the first set bit's byte (1..5) and bit
    std::int8_t PatternDay = -1;
    std::int8_t LastDay = -1;     // monthly by day: the lowest bit of the "last" byte
    std::uint8_t StartMonth = 0;  // yearly
    std::uint8_t StartDay = 0;

    friend bool operator==(const CompiledRule &, const CompiledRule &) = default;
};

CompiledRule CompileRule(const DiaryEntry &entry);

// The compiled rule's test, always inlined: a fill calls it for every record and day.
[[gnu::always_inline]] inline bool OccursOn(const DayFields &day, const CompiledRule &r)
{
    const int d = day.DayNumber;
    if (d < r.Start || d > r.Last)
        return false;
    // The cheap tests of each kind come first; the interval's division only when they pass and
    // the interval is more than 1 (most rules repeat every week, month or year, and any two week
    // beginnings on the same WeekStart are whole weeks apart).
    switch (r.Kind) {
    case kDaily:
        return r.Interval == 1 || (d - r.Start) % r.Interval == 0;
    case kWeekly:
        // The first day of d's week less that of S's, weeks beginning on WeekStart.
        return ((r.WeekdayMask >> day.Weekday) & 1U) != 0 &&
               (r.Interval == 1 || (d - (day.Weekday - r.WeekStart + 7) % 7 - r.StartKey) % (7 * r.Interval) == 0);
    case kMonthlyByDate:
        return ((r.DayMask >> (day.Day - 1)) & 1U) != 0 &&
               (r.Interval == 1 || (day.MonthIndex - r.StartKey) % r.Interval == 0);
    case kMonthlyByDay: {
        const bool pattern = day.WeekOfMonth == r.PatternWeek && day.Weekday == r.PatternDay;
        const bool last = day.LastSevenDays && day.WeekOfMonth == 4 && day.Weekday == r.LastDay;
        return (pattern || last) && (r.Interval == 1 || (day.MonthIndex - r.StartKey) % r.Interval == 0);
    }
    case kYearly:
        return day.Month == r.StartMonth && day.Day == r.StartDay &&
               (r.Interval == 1 || (day.Year - r.StartKey) % r.Interval == 0);
    default:
        return false;
    }
}

// True when the rule of `entry` (ItemDate, RepeatInfo) selects the day. Rule bytes missing from
// RepeatDays read as 0; a week start above 6 reads as Monday.
bool OccursOn(const DayFields &day, const DiaryEntry &entry);
bool OccursOn(int dayNumber, const DiaryEntry &entry);

// The first day D with from + 1 <= D <= 29219 on which the entry occurs; -1 when from >= 29219;
// 29220 when no such day exists.
int NextOccurrence(const DiaryEntry &entry, int from);
// The first day after `from` on which the entry occurs, looking as far as the rule runs (up to
// 5 June 2149, the diary's last day) rather than to 2049; -1 when there is none.
int OccurrenceAfter(const DiaryEntry &entry, int from);
// The last day D with 0 <= D <= from - 1 on which the entry occurs; -1 when there is none.
int PreviousOccurrence(const DiaryEntry &entry, int from);

// The occurrence of a repeating to-do whose note is shown on the reference day: the first
// occurrence on or after ref, then stepped back while its warning period (DueDate - ItemDate
// days) has not begun by ref. An undated or non-repeating to-do gives its ItemDate; a ref after
// 29219 gives -1.
int TodoOccurrence(const DiaryEntry &entry, int ref);

} // namespace tessaryn
