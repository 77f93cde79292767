#pragma once
// The alarm scan as a pure pass: which alarms must ring at a moment, in the order the alarm
// dialog shows them; and the alarms that would have rung between two moments, for the list
// of alarms missed while the program was closed. Alarm days and times use one scale:
// offset = days before x 1440 + (1439 - alarm minutes).

#include "data/diary_types.h"
#include "data/entry_table.h"
#include "data/locale_format.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaryn {

// The scan looks this many days ahead, as the editor offers 0..30 days before.
inline constexpr int kAlarmDaysAhead = 30;

int AlarmDaysBefore(std::uint16_t alarmOffset);
int AlarmMinutes(std::uint16_t alarmOffset);
std::uint16_t MakeAlarmOffset(int daysBefore, int alarmMinutes);

// A minute of a day: day number and minutes after midnight, ordered in time.
struct AlarmMoment {
    int Day = 0;
    int Minutes = 0;
    auto operator<=>(const AlarmMoment &) const = default;
};

// The missed-alarm list looks back this many days at most.
inline constexpr int kMissedAlarmDays = 30;

struct DueAlarm {
    std::uint32_t RecordIndex = 0;
    int Date = 0;            // the entry's date (day number), not the day the alarm rings
    AlarmMoment Rings;       // the day the alarm rings and its time of day
    std::string TimeLabel;   // "Alarm time: " + the long time
    std::string DateLabel;   // "ddd, mmm d, yyyy"
    std::string TextLabel;   // the first 50 characters of the text, in double quotes
};

// A to-do's own dates decide on which day it is due.
bool TodoDueOn(const DiaryEntry &e, int d, int today);

// Whether the alarm of entry `e` for its date `d` must ring at `nowMinutes` past midnight: not
// on a disabled date, not crossed out, has an alarm, its time has come and it is still armed.
bool AlarmMustRing(const DiaryEntry &e, int d, int nowMinutes);

// One pass over days today..today+30 and the records in store order; `raise` is called for each
// alarm that must ring and returns false to end the pass early. Records are read as they are
// when each is reached, so an answer that disarms a record is seen by the rest of the pass.
void ScanAlarms(const EntryTable &entries, int today, int nowMinutes, const LocaleFormat &locale,
                const std::function<bool(const DueAlarm &)> &raise);

// All alarms due at a moment, for a caller that only lists them.
std::vector<DueAlarm> DueAlarms(const EntryTable &entries, int today, int nowMinutes,
                                const LocaleFormat &locale);

// Every alarm whose moment (the day it rings, at its time) lies after `from` and at or before
// `to`, once each, in time order and, at one moment, in the order a scan raises them. The rules
// of the scan decide, except that AlarmArmed is not looked at: the list is what a program
// started afresh would have rung. An empty list when `to` is not after `from`.
std::vector<DueAlarm> MissedAlarms(const EntryTable &entries, AlarmMoment from, AlarmMoment to,
                                   const LocaleFormat &locale);
// The same alarms handed to `visit` one by one, in the same order, holding no more than one
// day's at a time: for a span of any length.
void VisitMissedAlarms(const EntryTable &entries, AlarmMoment from, AlarmMoment to, const LocaleFormat &locale,
                       const std::function<void(const DueAlarm &)> &visit);

// Where the missed-alarm list of a start at `now` begins: at `remembered`, the last moment a
// scan covered, but no earlier than kMissedAlarmDays before `now`.
AlarmMoment MissedAlarmsFrom(AlarmMoment remembered, AlarmMoment now);

} // namespace tessaryn
