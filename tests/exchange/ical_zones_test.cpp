// A time of the file in the diary's zone, and how many days the conversion moved its date.

#include "exchange/ical_calendar.h"
#include "exchange/ical_zones.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaryn::exchange {
namespace {

TEST(IcalZones, ConversionIntoTheDiarysZoneSaysHowManyDaysItMovedTheDate)
{
    struct Row {
        const char *name;
        const char *value; // a DTSTART value
        const char *zone;  // its TZID; "" for a date, a floating or a UTC time
        const char *diaryZone;
        int year, month, day, minutes, shift;
    };
    const Row rows[] = {
        {"a date stays as written", "20270115", "", "Asia/Tokyo", 2027, 1, 15, 0, 0},
        {"a floating time stays as written", "20270115T233000", "", "Asia/Tokyo", 2027, 1, 15, 23 * 60 + 30, 0},
        {"UTC late in the evening, east of it the next day", "20270115T233000Z", "", "Asia/Tokyo", 2027, 1, 16, 8 * 60 + 30, 1},
        {"UTC early in the morning, west of it the day before", "20270115T020000Z", "", "America/New_York", 2027, 1, 14,
         21 * 60, -1},
        {"a zone's morning, west of it the day before", "20270115T080000", "Asia/Tokyo", "America/New_York", 2027, 1, 14,
         18 * 60, -1},
        {"a zone's noon, the same day elsewhere", "20270115T120000", "Europe/Berlin", "America/New_York", 2027, 1, 15, 6 * 60, 0},
        // The clock jumps from 02:00 to 03:00: 02:30 is read with the offset before the jump.
        {"a time the spring change skips, in its own zone", "20250309T023000", "America/New_York", "America/New_York", 2025,
         3, 9, 3 * 60 + 30, 0},
        {"a time the spring change skips, elsewhere", "20250309T023000", "America/New_York", "Europe/Berlin", 2025, 3, 9,
         8 * 60 + 30, 0},
        {"the hour after the spring change", "20250309T033000", "America/New_York", "UTC", 2025, 3, 9, 7 * 60 + 30, 0},
        // The clock goes back from 02:00 to 01:00: 01:30 is the first of the two.
        {"a time the autumn change shows twice", "20251102T013000", "America/New_York", "UTC", 2025, 11, 2, 5 * 60 + 30, 0},
        {"the hour after the autumn change", "20251102T023000", "America/New_York", "UTC", 2025, 11, 2, 7 * 60 + 30, 0},
    };
    for (const Row &row : rows) {
        icaltimetype t = icaltime_from_string(row.value);
        if (*row.zone != '\0')
            t.zone = icaltimezone_get_builtin_timezone(row.zone);
        const ZoneShift converted = ToDiaryZone(t, icaltimezone_get_builtin_timezone(row.diaryZone));
        EXPECT_EQ(converted.Moment.Day, DayOfDate(row.year, row.month, row.day)) << row.name;
        EXPECT_EQ(converted.Moment.Minutes, row.minutes) << row.name;
        EXPECT_EQ(converted.Days, row.shift) << row.name;
    }
}

} // namespace
} // namespace tessaryn::exchange
