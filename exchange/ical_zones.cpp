#include "exchange/ical_zones.h"

#include "exchange/ical_calendar.h"
#include "exchange/ical_components.h"
#include "exchange/ical_report.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <functional>
#include <iterator>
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

// The instant `utc` in the process's local time zone, with that zone's offset from UTC then.
// The one read of the system's local time here: the core on Windows needs its own call.
std::tm LocalTimeAt(time_t utc)
{
    std::tm local{};
    localtime_r(&utc, &local);
    return local;
}

// The instant `utc` in the zone `target`, or in the process's local time zone when it is null.
LocalMoment MomentAt(time_t utc, icaltimezone *target)
{
    if (target != nullptr) {
        const icaltimetype there = icaltime_from_timet_with_zone(utc, 0, target);
        return {DayOfDate(there.year, there.month, there.day), there.hour * 60 + there.minute};
    }
    const std::tm local = LocalTimeAt(utc);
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

namespace {

// The last moment of the last day a diary date can hold (0xFFFE), as an instant.
constexpr time_t kLastDiaryInstant = (0xFFFEL + 1) * 86400 - 1;

// The offset from UTC of the diary's zone at `utc`: of `target`, or of local time when it is null.
int DiaryOffsetAt(icaltimezone *target, time_t utc)
{
    if (target != nullptr)
        return OffsetAt(target, utc);
    return static_cast<int>(LocalTimeAt(utc).tm_gmtoff);
}

// The offset of the diary's zone at `utc` less that of `zone`, in seconds.
int OffsetApart(icaltimezone *zone, icaltimezone *target, time_t utc)
{
    return DiaryOffsetAt(target, utc) - OffsetAt(zone, utc);
}

// The instants after `from` and up to `to` at which `offset` (seconds, of an instant) changes.
// Zones change their clocks at most once a day, so a look each day finds every change, and
// halving the day its instant.
template <typename Offset> std::vector<time_t> ChangesOf(const Offset &offset, time_t from, time_t to)
{
    std::vector<time_t> changes;
    int was = offset(from);
    for (time_t at = from; at < to;) {
        const time_t next = std::min<time_t>(at + 86400, to);
        const int then = offset(next);
        if (then != was) {
            time_t low = at, high = next; // was at low, then at high
            while (high - low > 1) {
                const time_t middle = low + (high - low) / 2;
                (offset(middle) == was ? low : high) = middle;
            }
            changes.push_back(high);
            was = then;
        }
        at = next;
    }
    return changes;
}

// The instants at which the diary's zone and `zone` come to be another distance apart.
std::vector<time_t> ChangesApart(icaltimezone *zone, icaltimezone *target, time_t from, time_t to)
{
    return ChangesOf([&](time_t at) { return OffsetApart(zone, target, at); }, from, to);
}

std::string TimeText(int minutes)
{
    char text[16]; // room for any int, though minutes of a day take five
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string DateText(int day)
{
    const CivilDate d = DateOfDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
    return text;
}

} // namespace

namespace {

// The first and last year in which a VTIMEZONE's observances begin: their DTSTART, RDATEs,
// and their rules' instances to UNTIL or COUNT; a rule without end covers the diary's years.
std::pair<int, int> YearsCovered(icalcomponent *zone)
{
    const int lastDiaryYear = DateOfDay(static_cast<int>(kLastDiaryInstant / 86400)).Year;
    int first = lastDiaryYear;
    int last = 0;
    const auto cover = [&](int year) {
        first = std::min(first, year);
        last = std::max(last, year);
    };
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        icalproperty *start = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        if (start == nullptr)
            continue;
        const icaltimetype onset = icalproperty_get_dtstart(start);
        cover(onset.year);
        for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY))
            cover(icalproperty_get_rdate(p).time.year);
        for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (!icaltime_is_null_time(rule.until)) {
                cover(rule.until.year);
            } else if (rule.count > 0) {
                icalrecur_iterator *it = icalrecur_iterator_new(rule, onset);
                for (int n = 0; it != nullptr && n < rule.count; ++n) {
                    const icaltimetype t = icalrecur_iterator_next(it);
                    if (icaltime_is_null_time(t))
                        break;
                    cover(t.year);
                }
                if (it != nullptr)
                    icalrecur_iterator_free(it);
            } else {
                cover(lastDiaryYear);
            }
        }
    }
    return {std::max(first, 1970), std::min(last, lastDiaryYear)};
}

std::string OffsetText(int seconds)
{
    char text[16];
    const int minutes = std::abs(seconds) / 60;
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// The earliest year of a DTSTART of an event or a to-do of `calendar`, by its TZID.
std::map<std::string, int> FirstYearsUsed(icalcomponent *calendar)
{
    std::map<std::string, int> first;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        icalproperty *start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        icalparameter *tzid = start != nullptr ? icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER) : nullptr;
        const char *used = tzid != nullptr ? icalparameter_get_tzid(tzid) : nullptr;
        if (used == nullptr)
            continue;
        const int year = icalproperty_get_dtstart(start).year;
        const auto [at, added] = first.emplace(used, year);
        if (!added)
            at->second = std::min(at->second, year);
    }
    return first;
}

// The text of a component as libical writes it.
std::string TextOf(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    std::string written = text != nullptr ? text : "";
    std::free(text);
    return written;
}

// Where the observances of a VTIMEZONE give other offsets than the system's zone `system`
// within the years from `firstUsed` that they cover: the report's words, or nullopt.
std::optional<std::string> OwnRulesDiffer(icalcomponent *c, icaltimezone *system, int firstUsed)
{
    std::optional<std::string> note;
    icaltimezone *own = icaltimezone_new();
    // Files give a zone's present rules from 1970 or 1601 on; only the years from its
    // first use in the file on are compared, so that no history the file never meant is said.
    const auto [coveredFrom, lastYear] = YearsCovered(c);
    const int firstYear = std::max(coveredFrom, firstUsed);
    if (own != nullptr && icaltimezone_set_component(own, icalcomponent_new_clone(c)) != 0 && firstYear <= lastYear) {
        const time_t from = static_cast<time_t>(DayOfDate(firstYear, 1, 1)) * 86400;
        const time_t to = static_cast<time_t>(DayOfDate(lastYear, 12, 31) + 1) * 86400 - 1;
        std::optional<time_t> differs;
        if (OffsetApart(own, system, from) != 0)
            differs = from;
        for (const time_t change : differs ? std::vector<time_t>{} : ChangesApart(own, system, from, to))
            if (OffsetApart(own, system, change) != 0) {
                differs = change;
                break;
            }
        if (differs) {
            const LocalMoment at = MomentAt(*differs, system);
            note = "its own rules differ from the system's for that zone (on " + DateText(at.Day) + " at " +
                   TimeText(at.Minutes) + " it is " + OffsetText(OffsetAt(own, *differs)) + " in the file, " +
                   OffsetText(OffsetAt(system, *differs)) + " in the system's); the system's are used";
        }
    }
    if (own != nullptr)
        icaltimezone_free(own, 1);
    return note;
}

} // namespace

namespace {

// The tz database's name for the zone a Windows zone's name ("W. Europe Standard Time") stands
// for, as the Unicode consortium's table (through ICU) maps it; empty for any other name.
std::string TzNameOfWindowsZone(const char *name)
{
    constexpr int32_t kLongest = 128; // the longest Windows name has fewer than 40 characters
    UChar windows[kLongest];
    int32_t windowsLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(windows, kLongest, &windowsLength, name, -1, &status);
    if (U_FAILURE(status) || windowsLength >= kLongest)
        return {};
    UChar id[kLongest];
    const int32_t idLength = ucal_getTimeZoneIDForWindowsID(windows, windowsLength, nullptr, id, kLongest, &status);
    if (U_FAILURE(status) || idLength <= 0 || idLength >= kLongest)
        return {};
    char text[kLongest * 3];
    int32_t textLength = 0;
    u_strToUTF8(text, sizeof text, &textLength, id, idLength, &status);
    if (U_FAILURE(status) || textLength >= static_cast<int32_t>(sizeof text))
        return {};
    return std::string(text, static_cast<std::size_t>(textLength));
}

// The system's zone of the name `tzid`, or of the place a Windows zone's name stands for.
icaltimezone *SystemZoneNamed(const char *tzid)
{
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid))
        return zone;
    const std::string mapped = TzNameOfWindowsZone(tzid);
    return mapped.empty() ? nullptr : icaltimezone_get_builtin_timezone(mapped.c_str());
}

// Gives each TZID of `calendar` that is a Windows zone's name the tz database's name of its
// zone, so that libical, which knows only those, reads its times with the system's rules.
void RenameWindowsZones(icalcomponent *calendar)
{
    std::map<std::string, std::string> names; // each TZID met, and its new name or ""
    const auto rename = [&](icalcomponent *component, const auto &self) -> void {
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY))
            for (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER); tzid != nullptr;
                 tzid = icalproperty_get_next_parameter(p, ICAL_TZID_PARAMETER)) {
                const char *name = icalparameter_get_tzid(tzid);
                if (name == nullptr)
                    continue;
                auto found = names.find(name);
                if (found == names.end()) {
                    const bool known = icaltimezone_get_builtin_timezone(name) != nullptr ||
                                       icalcomponent_get_timezone(calendar, name) != nullptr;
                    found = names.emplace(name, known ? std::string() : TzNameOfWindowsZone(name)).first;
                }
                if (!found->second.empty() && icaltimezone_get_builtin_timezone(found->second.c_str()) != nullptr)
                    icalparameter_set_tzid(tzid, found->second.c_str());
            }
        for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT)
                self(c, self);
    };
    rename(calendar, rename);
}

} // namespace

icaltimezone *ZoneNamed(icalcomponent *calendar, const char *tzid)
{
    if (tzid == nullptr)
        return nullptr;
    icaltimezone *zone = calendar != nullptr ? icalcomponent_get_timezone(calendar, tzid) : nullptr;
    return zone != nullptr ? zone : SystemZoneNamed(tzid);
}

void UseSystemZones(icalcomponent *calendar, ExchangeReport &report)
{
    std::vector<icalcomponent *> known;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char *name = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
        if (name != nullptr && SystemZoneNamed(name) != nullptr)
            known.push_back(c);
    }
    // Looked for only where there is a zone to compare: it is a pass over every event.
    const std::map<std::string, int> firstYears = known.empty() ? std::map<std::string, int>{} : FirstYearsUsed(calendar);
    // Some programs give a copy of the zone with each event: each copy is compared once.
    std::map<std::string, std::optional<std::string>> compared; // by the VTIMEZONE's text
    for (icalcomponent *c : known) {
        const std::string name = icalproperty_get_tzid(icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY));
        const auto used = firstYears.find(name);
        const int firstUsed = used != firstYears.end() ? used->second : DateOfDay(static_cast<int>(kLastDiaryInstant / 86400)).Year + 1;
        const std::string text = TextOf(c);
        auto found = compared.find(text);
        if (found == compared.end())
            found = compared.emplace(text, OwnRulesDiffer(c, SystemZoneNamed(name.c_str()), firstUsed)).first;
        if (found->second)
            ItemReport(report, name, "(a time zone)").Inexact(*found->second);
        icalcomponent_remove_component(calendar, c);
        icalcomponent_free(c);
    }
    RenameWindowsZones(calendar);
}

namespace {

// Whether a VTIMEZONE's offset ever changes: it has a rule, or more than one onset in all.
bool ChangesOffset(icalcomponent *zone)
{
    int onsets = 0;
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part != nullptr;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY) != nullptr)
            return true;
        onsets += icalcomponent_count_properties(part, ICAL_DTSTART_PROPERTY) +
                  icalcomponent_count_properties(part, ICAL_RDATE_PROPERTY);
    }
    return onsets > 1;
}

// Bounds the look along a rule with COUNT for an occurrence after the years a zone covers.
constexpr int kMaxInstancesLooked = 100000;

// The year of an occurrence of the item with DTSTART `start` that lies outside `first`..`last`:
// DTSTART's, an RDATE's in its zone, or the first of a rule's after `last`; 0 when none does.
int YearOutside(icalcomponent *item, icaltimetype start, const std::string &tzid, int first, int last)
{
    if (start.year < first || start.year > last)
        return start.year;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_RDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_rdate(p).time;
        const std::string own = TzidOf(p);
        const bool inZone = own.empty() ? !t.is_date && !icaltime_is_utc(t) : own == tzid;
        if (inZone && !icaltime_is_null_time(t) && (t.year < first || t.year > last))
            return t.year;
    }
    const int lastDiaryYear = DateOfDay(static_cast<int>(kLastDiaryInstant / 86400)).Year;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY); p != nullptr && last < lastDiaryYear;
         p = icalcomponent_get_next_property(item, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
        if (it == nullptr)
            continue;
        icaltimetype after = icaltime_null_time();
        if (rule.count > 0) { // libical starts no rule with COUNT elsewhere than at its DTSTART
            for (int n = 0; n < std::min(rule.count, kMaxInstancesLooked); ++n) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t) || t.year > last) {
                    after = t;
                    break;
                }
            }
        } else {
            icaltimetype from = start;
            from.year = last + 1;
            from.month = 1;
            from.day = 1;
            if (icalrecur_iterator_set_start(it, from) != 0)
                after = icalrecur_iterator_next(it);
        }
        icalrecur_iterator_free(it);
        if (!icaltime_is_null_time(after) && after.year <= lastDiaryYear)
            return after.year;
    }
    return 0;
}

} // namespace

void NoteTimesOutsideFileZones(icalcomponent *calendar, ExchangeReport &report)
{
    std::map<std::string, std::pair<int, int>> covered; // by TZID, the zones whose offset changes
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char *name = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
        if (name != nullptr && ChangesOffset(c))
            covered.emplace(name, YearsCovered(c));
    }
    if (covered.empty())
        return;
    for (icalcomponent *item = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); item != nullptr;
         item = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(item);
        icalproperty *start = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY);
        if ((kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) || start == nullptr)
            continue;
        const std::string tzid = TzidOf(start);
        const auto zone = covered.find(tzid);
        const icaltimetype t = icalproperty_get_dtstart(start);
        if (zone == covered.end() || t.is_date)
            continue;
        const auto [first, last] = zone->second;
        if (const int year = YearOutside(item, t, tzid, first, last); year != 0)
            ItemReport(report, PropertyText(item, ICAL_UID_PROPERTY), PropertyText(item, ICAL_SUMMARY_PROPERTY))
                .Inexact("its time zone \"" + tzid + "\" has rules in the file for " + std::to_string(first) +
                         (first == last ? "" : " to " + std::to_string(last)) + " only; its times in " +
                         std::to_string(year) + " are read with the nearest of them");
    }
}

void ShareIdenticalZones(icalcomponent *calendar)
{
    std::map<std::string, int> named; // how many VTIMEZONEs have each TZID
    std::map<std::string, std::string> firstOfRules; // the TZID of the first, by the text of their observances
    std::map<std::string, std::string> sharing; // the TZID of the zone to read instead, by TZID
    std::vector<std::pair<std::string, std::string>> zones; // TZID and rules' text
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char *name = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
        if (name == nullptr)
            continue;
        std::string rules;
        for (icalcomponent *part = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); part != nullptr;
             part = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
            rules += TextOf(part);
        ++named[name];
        zones.emplace_back(name, std::move(rules));
    }
    for (const auto &[name, rules] : zones) {
        if (named[name] > 1)
            continue; // which of them libical reads is its own choice
        const auto [first, added] = firstOfRules.emplace(rules, name);
        if (!added && named[first->second] == 1)
            sharing[name] = first->second;
    }
    if (sharing.empty())
        return;
    const std::function<void(icalcomponent *)> share = [&](icalcomponent *component) {
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY))
            for (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER); tzid != nullptr;
                 tzid = icalproperty_get_next_parameter(p, ICAL_TZID_PARAMETER)) {
                const char *name = icalparameter_get_tzid(tzid);
                const auto shared = name != nullptr ? sharing.find(name) : sharing.end();
                if (shared != sharing.end())
                    icalparameter_set_tzid(tzid, shared->second.c_str());
            }
        for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT)
                share(c);
    };
    share(calendar);
}

const std::vector<time_t> &ClockChanges::Of(icaltimezone *zone)
{
    auto found = known.find(zone);
    if (found == known.end())
        found = known.emplace(zone, ChangesOf([&](time_t at) { return DiaryOffsetAt(zone, at); }, 0, kLastDiaryInstant))
                    .first;
    return found->second;
}

SeriesInZone FollowSeries(const icalrecurrencetype &rule, icaltimetype ruleStart, icaltimezone *target,
                          ClockChanges &clockChanges)
{
    SeriesInZone series;
    series.First = ToDiaryZone(ruleStart, target);
    icalrecur_iterator *it = icalrecur_iterator_new(rule, ruleStart);
    if (it == nullptr)
        return series;
    icaltimetype first = icalrecur_iterator_next(it);
    first.zone = ruleStart.zone;
    // The last occurrence bounds the span; one of a rule without end is in the diary's last day.
    time_t last = kLastDiaryInstant;
    int count = 0;
    const bool ends = rule.count > 0 || !icaltime_is_null_time(rule.until);
    for (icaltimetype t = first; ends && !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        t.zone = ruleStart.zone;
        if (InstantOf(t) > kLastDiaryInstant)
            break;
        last = InstantOf(t);
        ++count;
    }
    icalrecur_iterator_free(it);
    series.Few = ends && count <= kFewOccurrences;
    if (icaltime_is_null_time(first) || Floating(ruleStart))
        return series;
    icaltimezone *zone = const_cast<icaltimezone *>(ruleStart.zone);
    const auto look = [&](icaltimetype t) {
        const ZoneShift there = ToDiaryZone(t, target);
        if (!series.OtherTime && there.Moment.Minutes != series.First.Moment.Minutes)
            series.OtherTime = there;
        if (!series.OtherDays && there.Days != series.First.Days)
            series.OtherDays = there;
    };
    look(first); // when DTSTART is no occurrence of its rule
    // After each change, the rule's next occurrence stands for all of them until the next
    // change: they have the time of day of DTSTART, and the zones are as far apart for each.
    icalrecurrencetype open = rule;
    open.count = 0;
    open.until = icaltime_null_time();
    // The two zones come to be another distance apart only where one of them changes its
    // clock; and the changes of the series' own zone count also where the distance stays: an
    // occurrence in the hour its clock skips is an hour later than the others.
    const std::vector<time_t> &own = clockChanges.Of(zone);
    const std::vector<time_t> &diary = clockChanges.Of(target);
    const time_t firstAt = InstantOf(first);
    std::vector<time_t> changes;
    std::merge(std::upper_bound(own.begin(), own.end(), firstAt), std::upper_bound(own.begin(), own.end(), last),
               std::upper_bound(diary.begin(), diary.end(), firstAt), std::upper_bound(diary.begin(), diary.end(), last),
               std::back_inserter(changes));
    changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
    // Whether an occurrence after change `i` could be one not yet seen. Until the next change
    // each has the diary's offset at the change; its own is the offset after the change, or,
    // in an hour its clock skips, the one it had a day before (ToDiaryZone reads it so): any
    // of the offsets its zone has in the two days up to the change. The time of day and the
    // days moved follow from those by arithmetic, and no rule need be asked.
    const int timeOfDay = ruleStart.hour * 3600 + ruleStart.minute * 60 + ruleStart.second;
    const auto mayDiffer = [&](std::size_t i) {
        const int diaryOffset = DiaryOffsetAt(target, changes[i]);
        const auto differs = [&](int ownOffset) {
            const long long there = timeOfDay - ownOffset + diaryOffset; // seconds after the written day's midnight
            const long long days = there >= 0 ? there / 86400 : -((-there + 86399) / 86400);
            const long long minutes = (there - days * 86400) / 60;
            return (!series.OtherTime && minutes != series.First.Moment.Minutes) ||
                   (!series.OtherDays && days != series.First.Days);
        };
        const time_t window = changes[i] - 2 * 86400;
        if (differs(OffsetAt(zone, window)))
            return true;
        for (std::size_t j = i + 1; j-- > 0 && changes[j] > window;)
            if (differs(OffsetAt(zone, changes[j])))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < changes.size() && !(series.OtherTime && series.OtherDays); ++i) {
        if (!mayDiffer(i))
            continue;
        // An hour about the change, so that an occurrence in a skipped hour is among them.
        icaltimetype from = icaltime_from_timet_with_zone(changes[i] - 3600, 0, zone);
        from.zone = zone;
        icalrecur_iterator *after = icalrecur_iterator_new(open, ruleStart);
        if (after == nullptr)
            break;
        const bool started = icalrecur_iterator_set_start(after, from) != 0;
        // The first two from there: one may be in the skipped hour, the next stands for the rest.
        for (int n = 0; started && n < 2; ++n) {
            icaltimetype t = icalrecur_iterator_next(after);
            if (icaltime_is_null_time(t))
                break;
            // Started in a skipped hour, libical would give every later one its time after the
            // change; the rule has no BYHOUR or BYMINUTE, so each has DTSTART's time of day.
            t.hour = ruleStart.hour;
            t.minute = ruleStart.minute;
            t.second = ruleStart.second;
            t.zone = zone;
            const time_t at = InstantOf(t);
            if (at > last || (i + 1 < changes.size() && at >= changes[i + 1]))
                break; // none until the next change
            if (at >= changes[i])
                look(t);
        }
        icalrecur_iterator_free(after);
    }
    return series;
}

std::optional<std::string> ClockChangeNote(const SeriesInZone &series)
{
    const std::string kept = TimeText(series.First.Moment.Minutes);
    if (series.OtherDays) {
        const ZoneShift &moved = *series.OtherDays;
        const int days = moved.Days - series.First.Days;
        return "its zone and the diary's change their clocks on other days, so in the diary's zone it would move to " +
               std::string(days > 0 ? "the day after" : "the day before") + " its rule's (to " +
               TimeText(moved.Moment.Minutes) + " on " + DateText(moved.Moment.Day) +
               "); the diary keeps it on the days of its first occurrence at " + kept;
    }
    if (series.OtherTime)
        return "its zone and the diary's change their clocks on other days, so in the diary's zone it would move (to " +
               TimeText(series.OtherTime->Moment.Minutes) + " on " + DateText(series.OtherTime->Moment.Day) +
               "); the diary keeps it at " + kept + " all year";
    return std::nullopt;
}

} // namespace tessaryn::exchange
