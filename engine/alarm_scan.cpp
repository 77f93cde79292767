#include "engine/alarm_scan.h"

#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "engine/repeat_rules.h"

#include <algorithm>
#include <array>

namespace tessaryn {

int AlarmDaysBefore(std::uint16_t alarmOffset) { return alarmOffset / 1440; }
int AlarmMinutes(std::uint16_t alarmOffset) { return 1439 - alarmOffset % 1440; }

std::uint16_t MakeAlarmOffset(int daysBefore, int alarmMinutes)
{
    return static_cast<std::uint16_t>(daysBefore * 1440 + (1439 - alarmMinutes));
}

bool TodoDueOn(const DiaryEntry &e, int d, int today)
{
    if (d == today && (e.ItemDate == kNoDate || e.ItemDate <= today))
        return true;
    return e.ItemDate == d && d >= today;
}

namespace {

// The records that may ring, by their days-before count, in store order.
using RecordsByDaysBefore = std::array<std::vector<std::uint32_t>, kAlarmDaysAhead + 1>;

RecordsByDaysBefore SortByDaysBefore(const EntryTable &entries)
{
    RecordsByDaysBefore byDay;
    // A walk in order: only the records that may ring are kept decoded, by the visits.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const DiaryEntry &e = *it;
        if (!e.IsEntry() || e.ItemText.empty() || !e.HasAlarm() || !e.IsActive())
            continue;
        const int before = AlarmDaysBefore(e.AlarmOffset);
        if (before <= kAlarmDaysAhead)
            byDay[static_cast<std::size_t>(before)].push_back(static_cast<std::uint32_t>(it.Index()));
    }
    return byDay;
}

// Calls `visit(j, d)` for each record j whose alarm for its date d falls to day `today`, in
// the scan's order (days ahead, then records); a visit that returns false ends the walk, and
// then so does the caller's pass (false).
template <typename Visit>
bool VisitAlarmsOfDay(const EntryTable &entries, const RecordsByDaysBefore &byDay, int today,
                      Visit &&visit)
{
    for (int i = 0; i <= kAlarmDaysAhead; ++i) {
        const int d = today + i;
        if (d >= kNoDate)
            break; // no date lies beyond the last one the file can hold
        const std::vector<std::uint32_t> &records = byDay[static_cast<std::size_t>(i)];
        if (records.empty())
            continue;
        const DayFields fields = DayFieldsOf(d);
        for (std::uint32_t j : records) {
            const DiaryEntry &e = entries[j];
            bool due;
            if (e.ItemType == kTodo)
                due = TodoDueOn(e, d, today);
            else if (!e.Repeats())
                due = e.ItemDate == d;
            else
                due = OccursOn(fields, e);
            if (due && !visit(j, d))
                return false;
        }
    }
    return true;
}

// Not on a disabled date, not crossed out, has an alarm.
bool AlarmCanRing(const DiaryEntry &e, int d) { return !IsDisabledOn(e, d) && e.IsActive() && e.HasAlarm(); }

DueAlarm MakeDueAlarm(const DiaryEntry &e, std::uint32_t j, int d, int today, const LocaleFormat &locale)
{
    const int minutes = AlarmMinutes(e.AlarmOffset);
    DueAlarm alarm;
    alarm.RecordIndex = j;
    alarm.Date = d;
    alarm.Rings = {today, minutes};
    alarm.TimeLabel = "Alarm time: " + locale.LongTime(minutes / 60, minutes % 60, 0);
    alarm.DateLabel = locale.FormatDate("ddd, mmm d, yyyy", DayNumberToDate(static_cast<std::uint16_t>(d)));
    alarm.TextLabel = "\"" + e.ItemText.substr(0, 50) + "\"";
    return alarm;
}

} // namespace

bool AlarmMustRing(const DiaryEntry &e, int d, int nowMinutes)
{
    if (!AlarmCanRing(e, d))
        return false;
    if (nowMinutes < AlarmMinutes(e.AlarmOffset))
        return false;
    return e.AlarmArmed == 1;
}

void ScanAlarms(const EntryTable &entries, int today, int nowMinutes, const LocaleFormat &locale,
                const std::function<bool(const DueAlarm &)> &raise)
{
    // A record is considered only on the day its alarm is set before, so the records are sorted
    // by that day once, in store order; the pass then visits days and records in the same order
    // as a walk over every record for every day.
    const RecordsByDaysBefore byDay = SortByDaysBefore(entries);
    VisitAlarmsOfDay(entries, byDay, today, [&](std::uint32_t j, int d) {
        const DiaryEntry &e = entries[j];
        if (!AlarmMustRing(e, d, nowMinutes))
            return true;
        return raise(MakeDueAlarm(e, j, d, today, locale));
    });
}

std::vector<DueAlarm> DueAlarms(const EntryTable &entries, int today, int nowMinutes,
                                const LocaleFormat &locale)
{
    std::vector<DueAlarm> due;
    ScanAlarms(entries, today, nowMinutes, locale, [&due](const DueAlarm &alarm) {
        due.push_back(alarm);
        return true;
    });
    return due;
}

void VisitMissedAlarms(const EntryTable &entries, AlarmMoment from, AlarmMoment to, const LocaleFormat &locale,
                       const std::function<void(const DueAlarm &)> &visit)
{
    if (!(from < to))
        return;
    const RecordsByDaysBefore byDay = SortByDaysBefore(entries);
    // Each day of the span is a scan at its last minute; the moments outside the span are
    // dropped. The span holds at most the 65,535 days a file can name. Every alarm found for a
    // day rings on that day, so the days come in order and only the times within one decide.
    std::vector<DueAlarm> ofDay;
    for (int day = std::max(from.Day, 0); day <= to.Day && day < kNoDate; ++day) {
        ofDay.clear();
        VisitAlarmsOfDay(entries, byDay, day, [&](std::uint32_t j, int d) {
            const DiaryEntry &e = entries[j];
            const AlarmMoment rings{day, AlarmMinutes(e.AlarmOffset)};
            if (from < rings && rings <= to && AlarmCanRing(e, d))
                ofDay.push_back(MakeDueAlarm(e, j, d, day, locale));
            return true;
        });
        std::stable_sort(ofDay.begin(), ofDay.end(),
                         [](const DueAlarm &a, const DueAlarm &b) { return a.Rings < b.Rings; });
        for (const DueAlarm &alarm : ofDay)
            visit(alarm);
    }
}

std::vector<DueAlarm> MissedAlarms(const EntryTable &entries, AlarmMoment from, AlarmMoment to,
                                   const LocaleFormat &locale)
{
    std::vector<DueAlarm> missed;
    VisitMissedAlarms(entries, from, to, locale, [&missed](const DueAlarm &alarm) { missed.push_back(alarm); });
    return missed;
}

AlarmMoment MissedAlarmsFrom(AlarmMoment remembered, AlarmMoment now)
{
    return std::max(remembered, AlarmMoment{now.Day - kMissedAlarmDays, now.Minutes});
}

} // namespace tessaryn
