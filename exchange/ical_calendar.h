#pragma once
// Helpers shared by export and import: day numbers to and from calendar dates, durations in
// seconds, a repeat rule moved by some days, and the strict check of an iCalendar text with
// libical.

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::exchange {

struct CivilDate {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
};

CivilDate DateOfDay(int dayNumber);
int DayOfDate(int year, int month, int day);

// A duration of `seconds`, before when negative, in whole weeks where it is so, as libical's
// icaldurationtype_from_int gives it; and the seconds of a duration. Both count in 64 bits, which
// the diary's 179 years of dates need and libical's int does not hold.
icaldurationtype DurationOfSeconds(long long seconds);
long long SecondsOf(const icaldurationtype &duration);

// The RRULE whose instances are those of `rule` from DTSTART `startDay`, each `days` days later
// (earlier when negative), its UNTIL moved with them. Daily and weekly rules always move; monthly
// and yearly ones while every instance keeps its place in the month or year: month days 1..28
// and -28..-1, a weekday in weeks 1..4 or -4..-1 or in seven days in a row, a date away from
// 29 February. nullopt when the moved instances have no RRULE, and for other rule parts.
std::optional<std::string> ShiftedRule(const std::string &rule, int startDay, int days);

// libical's parse of `text` (up to a NUL byte, if any), as icalparser_parse_string's but in time
// linear in the text's length: libical's own reader looks for the end of a line anew for each
// 80 bytes of it, which makes a line of megabytes take seconds. The caller frees the result.
icalcomponent *ParseCalendarText(std::string_view text);

// Every error and warning libical finds in `text`: parse errors (its X-LIC-ERROR properties),
// and the property counts that icalcomponent_check_restrictions refuses. Empty for a clean
// calendar; text that is no calendar at all gives one line saying so.
std::vector<std::string> StrictCheck(std::string_view text);

} // namespace tessaryn::exchange
