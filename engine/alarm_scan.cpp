#include "engine/alarm_scan.h"

#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "engine/repeat_rules.h"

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

bool AlarmMustRing(const DiaryEntry &e, int d, int nowMinutes)
{
    if (IsDisabledOn(e, d) || !e.IsActive() || !e.HasAlarm())
        return false;
    if (nowMinutes < AlarmMinutes(e.AlarmOffset))
        return false;
    return e.AlarmArmed == 1;
}

void ScanAlarms(const std::vector<DiaryEntry> &entries, int today, int nowMinutes, const LocaleFormat &locale,
                const std::function<bool(const DueAlarm &)> &raise)
{
    // A record is considered only on the day its alarm is set before, so the records are sorted
    // by that day once, in store order; the pass then visits days and records in the same order
    // as a walk over every record for every day.
    std::array<std::vector<std::uint32_t>, kAlarmDaysAhead + 1> byDay;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const DiaryEntry &e = entries[j];
        if (!e.IsEntry() || e.ItemText.empty() || !e.HasAlarm() || !e.IsActive())
            continue;
        const int before = AlarmDaysBefore(e.AlarmOffset);
        if (before <= kAlarmDaysAhead)
            byDay[static_cast<std::size_t>(before)].push_back(static_cast<std::uint32_t>(j));
    }
    for (int i = 0; i <= kAlarmDaysAhead; ++i) {
        if (byDay[static_cast<std::size_t>(i)].empty())
            continue;
        const int d = today + i;
        const DayFields fields = DayFieldsOf(d);
        for (std::uint32_t j : byDay[static_cast<std::size_t>(i)]) {
            const DiaryEntry &e = entries[j];
            bool due;
            if (e.ItemType == kTodo)
                due = TodoDueOn(e, d, today);
            else if (!e.Repeats())
                due = e.ItemDate == d;
            else
                due = OccursOn(fields, e);
            if (!due || !AlarmMustRing(e, d, nowMinutes))
                continue;
            const int minutes = AlarmMinutes(e.AlarmOffset);
            DueAlarm alarm;
            alarm.RecordIndex = j;
            alarm.Date = d;
            alarm.TimeLabel = "Alarm time: " + locale.LongTime(minutes / 60, minutes % 60, 0);
            alarm.DateLabel = locale.FormatDate("ddd, mmm d, yyyy", DayNumberToDate(static_cast<std::uint16_t>(d)));
            alarm.TextLabel = "\"" + e.ItemText.substr(0, 50) + "\"";
            if (!raise(alarm))
                return;
        }
    }
}

std::vector<DueAlarm> DueAlarms(const std::vector<DiaryEntry> &entries, int today, int nowMinutes,
                                const LocaleFormat &locale)
{
    std::vector<DueAlarm> due;
    ScanAlarms(entries, today, nowMinutes, locale, [&due](const DueAlarm &alarm) {
        due.push_back(alarm);
        return true;
    });
    return due;
}

} // namespace tessaryn
