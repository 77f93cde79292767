#pragma once
// Times of an iCalendar file in the diary's time zone: the conversion of a moment (and the
// days it moves the date), the name of the local zone, the VTIMEZONEs no real zone would
// have, and the note for a series whose time of day the clock changes would move.

#include "exchange/exchange_report.h"

#include <libical/ical.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::exchange {

// A date and time of the diary: a day number and minutes after midnight.
struct LocalMoment {
    int Day = 0;
    int Minutes = 0; // 0 for a date
};

// A moment converted into the diary's zone, and how many days that moved its date: the diary's
// day less the day the value has as written, in its own zone (0 for dates and floating times,
// -1 or +1 where the two zones' midnights fall between them).
struct ZoneShift {
    LocalMoment Moment;
    int Days = 0;
};

// `t` in the diary's zone: dates and floating times as written, UTC and zoned times converted
// into `target`, or into the process's local time zone when `target` is null.
ZoneShift ToDiaryZone(icaltimetype t, icaltimezone *target);
// The moment alone of ToDiaryZone.
LocalMoment ToLocal(icaltimetype t, icaltimezone *target = nullptr);
// A date, or a time of day without a zone: the same in every zone.
bool Floating(icaltimetype t);

// The name of the process's local time zone, as the report gives it: TZ when set, else the zone
// /etc/localtime stands for, else only "local time".
std::string LocalZoneName();

// Takes out of `calendar` the VTIMEZONEs whose rules change them more often than monthly
// (libical's expansion of one would take hours and gigabytes, for no real zone), each said in
// the report.
void DropImplausibleZones(icalcomponent *calendar, ExchangeReport &report);

// The zone a TZID names: the calendar's VTIMEZONE of that TZID, else the system's zone of that
// name; null when neither is.
icaltimezone *ZoneNamed(icalcomponent *calendar, const char *tzid);

// Takes out of `calendar` each VTIMEZONE whose TZID names a zone the system knows, so that its
// times are read with the system's rules for that zone (a file's zone often covers only the
// years around its events, and libical would carry its last offset into every other year). Where
// its own observances give other offsets within the years they cover, the report says so. A
// TZID that is a Windows zone's name ("W. Europe Standard Time") names the system's zone of that
// place ("Europe/Berlin"), and is renamed so in the file's times.
void UseSystemZones(icalcomponent *calendar, ExchangeReport &report);

// Says in the report, for each event and to-do of `calendar` whose DTSTART is in a zone of the
// file's own (after UseSystemZones: a TZID the system does not know) and that has an occurrence
// in a year before or after the years that zone's observances cover: libical reads those times
// with the nearest of its rules. A zone of one offset, which never changes, covers every year.
void NoteTimesOutsideFileZones(icalcomponent *calendar, ExchangeReport &report);

// Has the events and to-dos of `calendar` that name a VTIMEZONE whose observances are those of
// another, earlier one name that one instead, so that libical works out the clock changes of
// such rules once: some programs give each event a zone of its own. A TZID that several
// VTIMEZONEs have is left as it is.
void ShareIdenticalZones(icalcomponent *calendar);

// How the occurrences of a series fall in the diary's zone: the first, and the first that falls
// at another time of day or moves its date by other days than the first (where the two zones
// change their clocks on other days, or only one of them does).
struct SeriesInZone {
    ZoneShift First;
    std::optional<ZoneShift> OtherTime;
    std::optional<ZoneShift> OtherDays;
    bool Few = false; // it ends, after at most kFewOccurrences occurrences
};
inline constexpr int kFewOccurrences = 100;

// The instants at which zones change their clocks over the diary's dates (1970 to 2149), found
// for each zone once and then kept: finding them takes a look at each day of the span.
class ClockChanges {
public:
    // Those of `zone`, or of the process's local time zone when it is null; in order.
    const std::vector<time_t> &Of(icaltimezone *zone);

private:
    std::map<icaltimezone *, std::vector<time_t>> known;
};

// Follows `rule` from `ruleStart` into `target`'s zone (the process's when null) over the
// series' whole span, to the last date a diary holds for one without end: each clock change
// of either zone in that span (from `changes`) is looked at, and the rule's first occurrence
// after it where that could fall at another time of day or on another day than the first.
SeriesInZone FollowSeries(const icalrecurrencetype &rule, icaltimetype ruleStart, icaltimezone *target,
                          ClockChanges &changes);

// The report's note for a series the diary holds at the time and on the days of its first
// occurrence when others fall at another time or on other days there; nullopt when none do.
std::optional<std::string> ClockChangeNote(const SeriesInZone &series);

} // namespace tessaryn::exchange
