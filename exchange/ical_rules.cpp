#include "exchange/ical_rules.h"

#include "engine/repeat_rules.h"
#include "exchange/ical_calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaryn::exchange {

namespace {

int DiaryWeekday(int icalWeekday) { return (icalWeekday + 5) % 7; }

bool Empty(const short *list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }

std::vector<short> Values(const short *list, int size)
{
    std::vector<short> values;
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.push_back(list[i]);
    return values;
}

// The BY lists of a rule that the diary's repeat blocks can express.
struct RuleLists {
    std::vector<short> Days;      // BYDAY
    std::vector<short> MonthDays; // BYMONTHDAY
    std::vector<short> Months;    // BYMONTH
};

// The weekdays of a BYDAY list without positions, as the diary's weekday mask; 0 when a day
// has a position.
std::uint8_t WeekdayMask(const std::vector<short> &days)
{
    std::uint8_t mask = 0;
    for (const short day : days) {
        if (icalrecurrencetype_day_position(day) != 0)
            return 0;
        mask |= static_cast<std::uint8_t>(1U << DiaryWeekday(icalrecurrencetype_day_day_of_week(day)));
    }
    return mask;
}

// One weekday with its place in the month (1..4, or -1 for the last), as monthly-by-day rule
// bytes; empty when the diary has no such pattern.
std::string MonthlyPattern(const std::vector<short> &days)
{
    if (days.size() != 1)
        return {};
    const int position = icalrecurrencetype_day_position(days[0]);
    if (position != -1 && (position < 1 || position > 4))
        return {};
    std::string bytes(5, '\0');
    bytes[static_cast<std::size_t>(position == -1 ? 4 : position - 1)] =
        static_cast<char>(1U << DiaryWeekday(icalrecurrencetype_day_day_of_week(days[0])));
    return bytes;
}

// Each Map... fills `r` for one FREQ and says whether the diary can hold the rule.
bool MapDaily(const icalrecurrencetype &rec, const RuleLists &by, RepeatBlock &r)
{
    if (!by.MonthDays.empty() || !by.Months.empty())
        return false;
    if (by.Days.empty()) {
        r.RepeatKind = kDaily;
        return true;
    }
    // Every day that is one of these weekdays: the same as every week on them.
    const std::uint8_t mask = WeekdayMask(by.Days);
    if (rec.interval != 1 || mask == 0)
        return false;
    r.RepeatKind = kWeekly;
    r.RepeatDays = std::string{static_cast<char>(mask), 0};
    return true;
}

bool MapWeekly(const icalrecurrencetype &rec, const RuleLists &by, int startDay, RepeatBlock &r)
{
    if (!by.MonthDays.empty() || !by.Months.empty())
        return false;
    std::uint8_t mask = WeekdayMask(by.Days);
    if (!by.Days.empty() && mask == 0)
        return false;
    if (mask == 0)
        mask = static_cast<std::uint8_t>(1U << DayFieldsOf(startDay).Weekday);
    const int weekStart =
        rec.week_start >= ICAL_SUNDAY_WEEKDAY && rec.week_start <= ICAL_SATURDAY_WEEKDAY ? DiaryWeekday(rec.week_start) : 0;
    r.RepeatKind = kWeekly;
    r.RepeatDays = std::string{static_cast<char>(mask), static_cast<char>(weekStart)};
    return true;
}

bool MapMonthly(const RuleLists &by, const CivilDate &startDate, RepeatBlock &r)
{
    if (!by.Months.empty() || (!by.Days.empty() && !by.MonthDays.empty()))
        return false;
    if (!by.Days.empty()) {
        r.RepeatDays = MonthlyPattern(by.Days);
        r.RepeatKind = kMonthlyByDay;
        return !r.RepeatDays.empty();
    }
    std::uint32_t mask = 0;
    for (const short day : by.MonthDays) {
        if (day < 1 || day > 31)
            return false;
        mask |= 1U << (day - 1);
    }
    if (mask == 0)
        mask = 1U << (startDate.Day - 1);
    r.RepeatKind = kMonthlyByDate;
    r.RepeatDays = std::string{static_cast<char>(mask & 0xFF), static_cast<char>((mask >> 8) & 0xFF),
                               static_cast<char>((mask >> 16) & 0xFF), static_cast<char>((mask >> 24) & 0xFF)};
    return true;
}

bool MapYearly(const icalrecurrencetype &rec, const RuleLists &by, const CivilDate &startDate, RepeatBlock &r)
{
    if (!by.Days.empty()) {
        // The fourth Thursday of November, the last Sunday of March: in the month of the
        // first date, every 12 months.
        if (by.Months.size() != 1 || by.Months[0] != startDate.Month || !by.MonthDays.empty() || rec.interval * 12 > 256)
            return false;
        r.RepeatDays = MonthlyPattern(by.Days);
        r.RepeatKind = kMonthlyByDay;
        r.RepeatInterval = static_cast<std::uint8_t>(rec.interval * 12 - 1);
        return !r.RepeatDays.empty();
    }
    if ((by.Months.size() > 1) || (by.Months.size() == 1 && by.Months[0] != startDate.Month) || by.MonthDays.size() > 1 ||
        (by.MonthDays.size() == 1 && by.MonthDays[0] != startDate.Day))
        return false;
    r.RepeatKind = kYearly;
    return true;
}

} // namespace

MappedRule MapRule(const icalrecurrencetype &rec, int startDay)
{
    MappedRule mapped;
    if (rec.interval < 1 || rec.interval > 256)
        return mapped;
    if (!Empty(rec.by_second) || !Empty(rec.by_minute) || !Empty(rec.by_hour) || !Empty(rec.by_year_day) ||
        !Empty(rec.by_week_no) || !Empty(rec.by_set_pos))
        return mapped;
    RepeatBlock &r = mapped.Block;
    r.RepeatInterval = static_cast<std::uint8_t>(rec.interval - 1);
    const RuleLists by{Values(rec.by_day, ICAL_BY_DAY_SIZE), Values(rec.by_month_day, ICAL_BY_MONTHDAY_SIZE),
                       Values(rec.by_month, ICAL_BY_MONTH_SIZE)};
    const CivilDate date = DateOfDay(startDay);
    switch (rec.freq) {
    case ICAL_DAILY_RECURRENCE: mapped.Holdable = MapDaily(rec, by, r); break;
    case ICAL_WEEKLY_RECURRENCE: mapped.Holdable = MapWeekly(rec, by, startDay, r); break;
    case ICAL_MONTHLY_RECURRENCE: mapped.Holdable = MapMonthly(by, date, r); break;
    case ICAL_YEARLY_RECURRENCE: mapped.Holdable = MapYearly(rec, by, date, r); break;
    default: break;
    }
    return mapped;
}

} // namespace tessaryn::exchange
