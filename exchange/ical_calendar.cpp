#include "exchange/ical_calendar.h"

#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace tessaryn::exchange {

CivilDate DateOfDay(int dayNumber)
{
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int DayOfDate(int year, int month, int day)
{
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

icaldurationtype DurationOfSeconds(long long seconds)
{
    constexpr long long kDay = 24 * 60 * 60;
    icaldurationtype d = icaldurationtype_null_duration();
    d.is_neg = seconds < 0 ? 1 : 0;
    const unsigned long long length = seconds < 0 ? 0ULL - static_cast<unsigned long long>(seconds) : seconds;
    if (length % (7 * kDay) == 0) {
        d.weeks = static_cast<unsigned>(length / (7 * kDay));
    } else {
        d.days = static_cast<unsigned>(length / kDay);
        d.hours = static_cast<unsigned>(length % kDay / 3600);
        d.minutes = static_cast<unsigned>(length % 3600 / 60);
        d.seconds = static_cast<unsigned>(length % 60);
    }
    return d;
}

long long SecondsOf(const icaldurationtype &duration)
{
    const long long seconds = ((duration.weeks * 7LL + duration.days) * 24 + duration.hours) * 3600 +
                              duration.minutes * 60LL + duration.seconds;
    return duration.is_neg ? -seconds : seconds;
}

namespace {

std::vector<short> Listed(const short *list, int size)
{
    std::vector<short> values;
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.push_back(list[i]);
    return values;
}

void Store(const std::vector<short> &values, short *list)
{
    std::copy(values.begin(), values.end(), list);
    list[values.size()] = ICAL_RECURRENCE_ARRAY_MAX;
}

bool Empty(const short *list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }

int MonthIndex(int day)
{
    const CivilDate date = DateOfDay(day);
    return date.Year * 12 + date.Month - 1;
}

// libical's weekdays run from Sunday = 1 to Saturday = 7.
int MovedWeekday(int weekday, int days) { return ((weekday - 1 + days) % 7 + 7) % 7 + 1; }

short WeekdayCode(int weekday, int position)
{
    return static_cast<short>(position < 0 ? -(weekday - 8 * position) : weekday + 8 * position);
}

// A BYMONTHDAY value of a day every month has (1..28 from the start, -28..-1 from the end)
// moved by `days`: the new value and by how many months it moved; nullopt when the moved day
// depends on the length of a month.
std::optional<std::pair<int, int>> MovedMonthDay(int value, int days)
{
    if (value < -28 || value > 28 || value == 0)
        return std::nullopt;
    const int moved = value + days;
    if (value > 0 && moved >= 1 && moved <= 28)
        return std::pair{moved, 0};
    if (value > 0 && moved <= 0 && moved >= -27) // into the month before, counted from its end
        return std::pair{moved - 1, -1};
    if (value < 0 && moved <= -1 && moved >= -28)
        return std::pair{moved, 0};
    if (value < 0 && moved >= 0 && moved <= 27) // into the month after, counted from its start
        return std::pair{moved + 1, 1};
    return std::nullopt;
}

// Seven days in a row of one month, as BYMONTHDAY values all of one sign.
bool Week(std::vector<short> days)
{
    std::sort(days.begin(), days.end());
    return days.size() == 7 && days.back() - days.front() == 6 && (days.front() > 0 || days.back() < 0) &&
           std::adjacent_find(days.begin(), days.end()) == days.end();
}

// Moves a monthly rule's BYDAY and BYMONTHDAY; false when it cannot. `months` is how many
// months every instance moved.
bool MoveMonthly(std::vector<short> &weekdays, std::vector<short> &monthDays, int startDay, int days, int &months)
{
    if (weekdays.size() > 1)
        return false;
    int weekday = 0;
    if (weekdays.size() == 1) {
        // A weekday of a numbered week is that weekday in seven days in a row, and those move.
        weekday = icalrecurrencetype_day_day_of_week(weekdays[0]);
        const int position = icalrecurrencetype_day_position(weekdays[0]);
        if (position != 0) {
            if (!monthDays.empty() || position < -4 || position > 4)
                return false;
            const int first = position > 0 ? 7 * (position - 1) + 1 : 7 * position;
            for (int k = 0; k < 7; ++k)
                monthDays.push_back(static_cast<short>(first + k));
        } else if (!Week(monthDays)) {
            return false;
        }
    } else if (monthDays.empty()) {
        monthDays.push_back(static_cast<short>(DateOfDay(startDay).Day)); // the day of DTSTART
    }
    std::optional<int> moved;
    for (short &value : monthDays) {
        const auto to = MovedMonthDay(value, days);
        if (!to || (moved && *moved != to->second))
            return false;
        value = static_cast<short>(to->first);
        moved = to->second;
    }
    months = *moved;
    if (weekday == 0)
        return true;
    weekday = MovedWeekday(weekday, days);
    std::sort(monthDays.begin(), monthDays.end());
    // Written as the weekday of a numbered week where the seven days are one.
    const int first = monthDays.front();
    const int last = monthDays.back();
    if (first > 0 && (first - 1) % 7 == 0) {
        weekdays = {WeekdayCode(weekday, (first - 1) / 7 + 1)};
        monthDays.clear();
    } else if (last < 0 && (-last - 1) % 7 == 0) {
        weekdays = {WeekdayCode(weekday, -((-last - 1) / 7 + 1))};
        monthDays.clear();
    } else {
        weekdays = {WeekdayCode(weekday, 0)};
    }
    return true;
}

// Whether a yearly rule's date, moved by `days`, falls on one month and day (and as many years
// away) in every year the rule covers.
bool YearlyMoves(int startDay, int lastYear, int days)
{
    const CivilDate start = DateOfDay(startDay);
    if (start.Month == 2 && start.Day == 29)
        return false;
    std::optional<std::tuple<int, int, int>> moved;
    for (int year = start.Year; year <= lastYear; ++year) {
        const CivilDate to = DateOfDay(DayOfDate(year, start.Month, start.Day) + days);
        const std::tuple place{to.Month, to.Day, to.Year - year};
        if (moved && *moved != place)
            return false;
        moved = place;
    }
    return true;
}

} // namespace

std::optional<std::string> ShiftedRule(const std::string &rule, int startDay, int days)
{
    if (days == 0)
        return rule;
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.c_str());
    if (r.rscale != nullptr) { // a calendar other than the Gregorian one
        std::free(r.rscale);
        return std::nullopt;
    }
    if (r.freq == ICAL_NO_RECURRENCE || r.interval < 1 || !Empty(r.by_second) || !Empty(r.by_minute) ||
        !Empty(r.by_hour) || !Empty(r.by_year_day) || !Empty(r.by_week_no) || !Empty(r.by_set_pos))
        return std::nullopt;
    std::vector<short> weekdays = Listed(r.by_day, ICAL_BY_DAY_SIZE);
    std::vector<short> monthDays = Listed(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    std::vector<short> months = Listed(r.by_month, ICAL_BY_MONTH_SIZE);
    if (!months.empty() && r.freq != ICAL_YEARLY_RECURRENCE)
        return std::nullopt;
    const auto moveWeekdays = [&] {
        for (short &day : weekdays) {
            if (icalrecurrencetype_day_position(day) != 0)
                return false;
            day = WeekdayCode(MovedWeekday(icalrecurrencetype_day_day_of_week(day), days), 0);
        }
        return true;
    };
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        if (!monthDays.empty() || !moveWeekdays())
            return std::nullopt;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (!monthDays.empty() || !moveWeekdays())
            return std::nullopt;
        // The weeks move with the days, so that each instance stays in its week of the interval.
        r.week_start = static_cast<icalrecurrencetype_weekday>(
            MovedWeekday(r.week_start == ICAL_NO_WEEKDAY ? ICAL_MONDAY_WEEKDAY : r.week_start, days));
        break;
    case ICAL_MONTHLY_RECURRENCE: {
        int months = 0;
        if (!MoveMonthly(weekdays, monthDays, startDay, days, months))
            return std::nullopt;
        // The interval counts months from DTSTART's, which must move as far as the instances.
        if ((MonthIndex(startDay + days) - MonthIndex(startDay) - months) % r.interval != 0)
            return std::nullopt;
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        const CivilDate from = DateOfDay(startDay);
        const CivilDate to = DateOfDay(startDay + days);
        if (months.size() > 1)
            return std::nullopt;
        if (!weekdays.empty()) {
            // A weekday of a numbered week of one month moves as a monthly rule's does, and
            // the month with it; the years count from DTSTART's, which must move as far.
            int moved = 0;
            if (months.size() != 1 || !monthDays.empty() || !MoveMonthly(weekdays, monthDays, startDay, days, moved))
                return std::nullopt;
            const int month = months[0] - 1 + moved;
            const int years = month < 0 ? -1 : month / 12;
            months[0] = static_cast<short>(month - 12 * years + 1);
            if ((to.Year - from.Year - years) % r.interval != 0)
                return std::nullopt;
            break;
        }
        // The date of DTSTART, as written or given by BYMONTH and BYMONTHDAY.
        if (monthDays.size() > 1 || (months.size() == 1 && months[0] != from.Month) ||
            (monthDays.size() == 1 && monthDays[0] != from.Day))
            return std::nullopt;
        // The leap years repeat every 400 years; an end before that bounds the check.
        const int lastYear = icaltime_is_null_time(r.until) ? from.Year + 400 : std::min(r.until.year, from.Year + 400);
        if (!YearlyMoves(startDay, lastYear, days))
            return std::nullopt;
        if (!months.empty())
            months[0] = static_cast<short>(to.Month);
        if (!monthDays.empty())
            monthDays[0] = static_cast<short>(to.Day);
        break;
    }
    default: return std::nullopt;
    }
    Store(weekdays, r.by_day);
    Store(monthDays, r.by_month_day);
    Store(months, r.by_month);
    if (!icaltime_is_null_time(r.until))
        icaltime_adjust(&r.until, days, 0, 0, 0);
    char *text = icalrecurrencetype_as_string_r(&r);
    std::string moved = text != nullptr ? text : "";
    std::free(text);
    return moved;
}

namespace {

void CollectErrors(icalcomponent *component, std::vector<std::string> &errors)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        // A component of a name libical does not know has no kind name: say so rather than
        // build a text from nothing.
        const char *kind = icalcomponent_kind_to_string(icalcomponent_isa(component));
        errors.push_back(std::string(kind != nullptr ? kind : "an unknown component") + ": " +
                         (text != nullptr ? text : "error"));
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        CollectErrors(c, errors);
}

} // namespace

namespace {

// The text for libical's parser, handed over in pieces of at most the size it asks for, each
// up to and with the next line end: a LF, or a CR where no LF follows anywhere (a file of CR
// line ends), given to the parser as a LF, as libical's own string reader does. Where the next
// line end is is kept, so that each byte is looked at once however long its line.
struct TextPieces {
    const char *at;
    const char *end;
    const char *nextLf = nullptr; // before `at` when not yet looked for
    const char *nextCr = nullptr;
};

char *NextPiece(char *out, std::size_t size, void *data)
{
    TextPieces &text = *static_cast<TextPieces *>(data);
    if (text.at == text.end || size < 2)
        return nullptr;
    const auto find = [&](const char *&next, char c) {
        if (next == nullptr || next < text.at) {
            const void *found = std::memchr(text.at, c, static_cast<std::size_t>(text.end - text.at));
            next = found != nullptr ? static_cast<const char *>(found) : text.end;
        }
        return next;
    };
    const char *stop = find(text.nextLf, '\n');
    const bool crEnds = stop == text.end && find(text.nextCr, '\r') != text.end;
    stop = crEnds ? text.nextCr + 1 : std::min(stop + 1, text.end);
    const std::size_t length = std::min(static_cast<std::size_t>(stop - text.at), size - 1);
    std::memcpy(out, text.at, length);
    if (crEnds && text.at + length == stop)
        out[length - 1] = '\n';
    out[length] = '\0';
    text.at += length;
    return out;
}

} // namespace

icalcomponent *ParseCalendarText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    TextPieces pieces{text.data(), text.data() + text.size()};
    icalparser *parser = icalparser_new();
    if (parser == nullptr)
        return nullptr;
    icalparser_set_gen_data(parser, &pieces);
    icalcomponent *root = icalparser_parse(parser, NextPiece);
    icalparser_free(parser);
    return root;
}

std::vector<std::string> StrictCheck(std::string_view text)
{
    icalcomponent *root = ParseCalendarText(text);
    if (root == nullptr)
        return {"not an iCalendar text"};
    std::vector<std::string> errors;
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
        errors.push_back("the text is not a VCALENDAR");
    std::vector<std::string> parseErrors;
    CollectErrors(root, parseErrors);
    errors.insert(errors.end(), parseErrors.begin(), parseErrors.end());
    // The check adds its findings as further X-LIC-ERROR properties.
    const bool restrictionsMet = icalcomponent_check_restrictions(root) != 0;
    std::vector<std::string> all;
    CollectErrors(root, all);
    for (std::size_t i = parseErrors.size(); i < all.size(); ++i)
        errors.push_back(all[i]);
    if (!restrictionsMet && all.size() == parseErrors.size())
        errors.push_back("icalcomponent_check_restrictions refused the calendar");
    icalcomponent_free(root);
    return errors;
}

} // namespace tessaryn::exchange
