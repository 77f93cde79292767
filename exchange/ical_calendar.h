#pragma once
// Helpers shared by export and import: day numbers to and from calendar dates, and the strict
// check of an iCalendar text with libical.

#include <cstdint>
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

// Every error and warning libical finds in `text`: parse errors (its X-LIC-ERROR properties),
// and the property counts that icalcomponent_check_restrictions refuses. Empty for a clean
// calendar; text that is no calendar at all gives one line saying so.
std::vector<std::string> StrictCheck(std::string_view text);

} // namespace tessaryn::exchange
