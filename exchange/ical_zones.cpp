#include "exchange/ical_zones.h"

#include "exchange/ical_calendar.h"
#include "exchange/ical_report.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace tessaryn::exchange {

namespace {

// The offset from UTC of `zone` at the instant `utc`, in seconds.
int OffsetAt(icaltimezone *zone, time_t utc)
{
    icaltimetype t = icaltime_from_timet_with_zone(utc, 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight);
}

// The instant of a zoned or UTC time. A time the clock skips in spring is read with the offset
// before the change (02:30 where the clock jumps from 02:00 to 03:00 is 03:30), and one it
// shows twice in autumn is the first of the two; libical reads both the other way.
time_t InstantOf(icaltimetype t)
{
    icaltimetype wallTime = t;
    wallTime.zone = nullptr;
    const time_t wall = icaltime_as_timet(wallTime); // the written fields counted as if UTC
    if (t.zone == nullptr || t.zone == icaltimezone_get_utc_timezone())
        return wall;
    icaltimezone *zone = const_cast<icaltimezone *>(t.zone);
    // Clocks change at most once in a day, so the offsets a day either side are the two this
    // time can have.
    const int before = OffsetAt(zone, wall - 86400);
    const int after = OffsetAt(zone, wall + 86400);
    if (OffsetAt(zone, wall - before) == before)
        return wall - before;
    if (OffsetAt(zone, wall - after) == after)
        return wall - after;
    return wall - before;
}

// The instant `utc` in the zone `target`, or in the process's local time zone when it is null.
LocalMoment MomentAt(time_t utc, icaltimezone *target)
{
    if (target != nullptr) {
        const icaltimetype there = icaltime_from_timet_with_zone(utc, 0, target);
        return {DayOfDate(there.year, there.month, there.day), there.hour * 60 + there.minute};
    }
    std::tm local{};
    localtime_r(&utc, &local);
    return {DayOfDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour * 60 + local.tm_min};
}

// A time zone changes a few times a year at most. A zone whose rule says otherwise (hourly,
// by the minute) would take libical's expansion of it hours and gigabytes, for no real zone.
bool ImplausibleZone(icalcomponent *zone)
{
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT))
        for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
                return true;
        }
    return false;
}

} // namespace

ZoneShift ToDiaryZone(icaltimetype t, icaltimezone *target)
{
    const int written = DayOfDate(t.year, t.month, t.day);
    if (t.is_date)
        return {{written, 0}, 0};
    if (t.zone == nullptr)
        return {{written, t.hour * 60 + t.minute}, 0};
    const LocalMoment moment = MomentAt(InstantOf(t), target);
    return {moment, moment.Day - written};
}

LocalMoment ToLocal(icaltimetype t, icaltimezone *target) { return ToDiaryZone(t, target).Moment; }

bool Floating(icaltimetype t) { return t.is_date || t.zone == nullptr; }

std::string LocalZoneName()
{
    if (const char *tz = std::getenv("TZ"); tz != nullptr && *tz != '\0')
        return std::string(tz[0] == ':' ? tz + 1 : tz) + ", local time";
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
    const std::string target = error ? std::string() : link.string();
    const std::size_t at = target.find("zoneinfo/");
    if (at != std::string::npos)
        return target.substr(at + 9) + ", local time";
    return "local time";
}

void DropImplausibleZones(icalcomponent *calendar, ExchangeReport &report)
{
    std::vector<icalcomponent *> zones;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        if (ImplausibleZone(c))
            zones.push_back(c);
    for (icalcomponent *zone : zones) {
        icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        const char *name = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
        ItemReport(report, name != nullptr ? name : "", "(a time zone)")
            .Inexact("its rule changes it more often than any time zone changes; it is ignored");
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

std::optional<std::string> ClockChangeNote(const icalrecurrencetype &rule, icaltimetype ruleStart,
                                           const LocalMoment &start, icaltimezone *target)
{
    std::optional<std::string> note;
    icalrecur_iterator *it = icalrecur_iterator_new(rule, ruleStart);
    for (int n = 0; it != nullptr && n < 60; ++n) {
        icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t))
            break;
        t.zone = ruleStart.zone;
        const LocalMoment m = ToLocal(t, target);
        if (m.Day > start.Day + 400)
            break;
        if (m.Minutes != start.Minutes) {
            char moved[96];
            const CivilDate d = DateOfDay(m.Day);
            std::snprintf(moved, sizeof moved, "%02d:%02d on %04d-%02d-%02d", m.Minutes / 60, m.Minutes % 60, d.Year,
                          d.Month, d.Day);
            char kept[16];
            std::snprintf(kept, sizeof kept, "%02d:%02d", start.Minutes / 60, start.Minutes % 60);
            note = std::string("its zone and the diary's change their clocks on other days, so in the diary's "
                               "zone it would move (to ") +
                   moved + "); the diary keeps it at " + kept + " all year";
            break;
        }
    }
    if (it != nullptr)
        icalrecur_iterator_free(it);
    return note;
}

} // namespace tessaryn::exchange
