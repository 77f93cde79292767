#include "exchange/ical_import.h"

#include "data/ansi_text.h"
#include "engine/alarm_scan.h"
#include "engine/repeat_rules.h"
#include "exchange/ical_calendar.h"
#include "exchange/memo_text.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

namespace tessaryn::exchange {

namespace {

// The last day a diary date can hold (0xFFFF means "no date").
constexpr int kLastDiaryDay = 0xFFFE;
// A memo longer than this would push its record past the 4095 bytes a record can hold.
constexpr std::size_t kMaxMemoBytes = 3800;
// Bounds the expansion of a rule: libical is asked for one instance more than may be
// imported, and for no more than this many candidates in all.
constexpr int kMaxExpansionSteps = 100000;
const std::string kDefaultSound("\x01\0\0\0\0\0\0\0", 8);

struct LocalMoment {
    int Day = 0;
    int Minutes = 0; // 0 for a date
};

bool ValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (extra == 9 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> RefusalOf(std::string_view text)
{
    if (text.size() > kMaxImportBytes)
        return "the file is larger than " + std::to_string(kMaxImportBytes / (1024 * 1024)) +
               " MB, more than any diary's calendar; nothing was imported";
    if (text.find('\0') != std::string_view::npos)
        return std::string("the file holds binary data (NUL bytes), so it is not an iCalendar text");
    if (!ValidUtf8(text))
        return std::string("the file is not UTF-8 text, as iCalendar must be");
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);
    while (!body.empty() && (body.front() == ' ' || body.front() == '\r' || body.front() == '\n' || body.front() == '\t'))
        body.remove_prefix(1);
    constexpr std::string_view kBegin = "BEGIN:VCALENDAR";
    if (body.size() < kBegin.size() || !std::equal(kBegin.begin(), kBegin.end(), body.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
        return std::string("the file does not begin with BEGIN:VCALENDAR, so it is not an iCalendar file");
    std::string upper(body);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find("END:VCALENDAR") == std::string::npos)
        return std::string("the file ends before END:VCALENDAR: it is cut short");
    return std::nullopt;
}

// The diary's date and time of a value: dates and floating times as written, UTC and zoned
// times in the zone `target`, or the process's local time zone when there is none.
LocalMoment ToLocal(icaltimetype t, icaltimezone *target = nullptr)
{
    if (t.is_date)
        return {DayOfDate(t.year, t.month, t.day), 0};
    if (t.zone == nullptr)
        return {DayOfDate(t.year, t.month, t.day), t.hour * 60 + t.minute};
    if (target != nullptr) {
        const icaltimetype there = icaltime_convert_to_zone(t, target);
        return {DayOfDate(there.year, there.month, there.day), there.hour * 60 + there.minute};
    }
    const time_t seconds = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {DayOfDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour * 60 + local.tm_min};
}

bool Floating(icaltimetype t) { return t.is_date || t.zone == nullptr; }

// The name of the process's local time zone, as the report gives it: TZ when set, else the zone
// /etc/localtime stands for, else only "local time".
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

int DiaryWeekday(int icalWeekday) { return (icalWeekday + 5) % 7; }

bool Empty(const short *list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }

std::vector<short> Values(const short *list, int size)
{
    std::vector<short> values;
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.push_back(list[i]);
    return values;
}

std::map<std::string, std::string> DiaryFields(icalcomponent *item)
{
    std::map<std::string, std::string> fields;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_x(p);
        if (name == nullptr || value == nullptr || std::string(name) != "X-TESSARYN-FIELDS")
            continue;
        std::string words = value;
        std::size_t at = 0;
        while (at < words.size()) {
            const std::size_t end = std::min(words.find(' ', at), words.size());
            const std::string word = words.substr(at, end - at);
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
            at = end + 1;
        }
    }
    return fields;
}

long Number(const std::map<std::string, std::string> &fields, const std::string &name, long fallback)
{
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.empty())
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    return *end == '\0' ? value : fallback;
}

std::string FromHex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

// How an import rule maps onto a repeat block; Holdable false when the diary cannot hold it.
struct MappedRule {
    bool Holdable = false;
    RepeatBlock Block;
};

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

MappedRule MapRule(const icalrecurrencetype &rec, const LocalMoment &start)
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
    const CivilDate date = DateOfDay(start.Day);
    switch (rec.freq) {
    case ICAL_DAILY_RECURRENCE: mapped.Holdable = MapDaily(rec, by, r); break;
    case ICAL_WEEKLY_RECURRENCE: mapped.Holdable = MapWeekly(rec, by, start.Day, r); break;
    case ICAL_MONTHLY_RECURRENCE: mapped.Holdable = MapMonthly(by, date, r); break;
    case ICAL_YEARLY_RECURRENCE: mapped.Holdable = MapYearly(rec, by, date, r); break;
    default: break;
    }
    return mapped;
}

// What tells two entries apart for an import read twice: kind, date, time, length, text and rule.
std::string KeyOf(const DiaryEntry &e)
{
    std::string key = std::to_string(e.ItemType) + "|" + std::to_string(e.ItemDate) + "|" +
                      (e.ItemType == kTimed ? std::to_string(e.StartTime) + "+" + std::to_string(e.Duration) : "") + "|" +
                      e.ItemText.str();
    if (e.Repeats())
        key += "|" + std::to_string(e.RepeatInfo.Kind()) + "/" + std::to_string(e.RepeatInfo.RepeatInterval) + "/" +
               std::to_string(e.RepeatInfo.RepeatEnd) + "/" + std::string(std::string_view(e.RepeatInfo.RepeatDays));
    return key;
}

struct Importer {
    Importer(ImportResult &result, const ImportOptions &options) : result(result), options(options) {}

    ImportResult &result;
    const ImportOptions &options;
    icaltimezone *zone = nullptr; // the diary's zone when the options name one; else local time

    // The changed and cancelled occurrences of the calendar being read (RECURRENCE-ID), by the
    // UID of their series; and the UIDs of the series themselves.
    std::map<std::string, std::vector<icalcomponent *>> overrides;
    std::set<std::string> series;
    // What the diary holds already, as KeyOf tells entries apart; and how many of the entries
    // the component being read would have added are among them.
    std::set<std::string> inDiary;
    int already = 0;

    // Adds `e` to the result, unless the diary has it already (an earlier import of the file,
    // or its own export read back).
    void Add(const DiaryEntry &e)
    {
        if (inDiary.count(KeyOf(e)) > 0) {
            ++already;
            return;
        }
        result.Entries.push_back(e);
        ++result.Report.Done;
    }

    // `unread` are libical's words for the properties of `item` it could not read. An
    // occurrence changed on its own is read with its series, or alone when the calendar has
    // no such series (`alone`). The entries the diary holds already are reported once.
    void Import(icalcomponent *item, const std::vector<std::string> &unread, bool alone = false);

    // Reads the events and to-dos of one VCALENDAR; `firstError` keeps the first of libical's
    // words for what it could not read.
    void ReadCalendar(icalcomponent *calendar, std::optional<std::string> &firstError);
};

// Takes libical's parse errors (its X-LIC-ERROR properties) out of `component` and the
// components inside it (alarms) and gives their texts: each names one property libical could
// not read and left out, which is no reason to refuse the rest.
std::vector<std::string> TakeParseErrors(icalcomponent *component)
{
    std::vector<std::string> errors;
    std::vector<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        found.push_back(p);
    for (icalproperty *p : found) {
        std::string text = icalproperty_get_xlicerror(p) != nullptr ? icalproperty_get_xlicerror(p) : "";
        while (!text.empty() && (text.back() == ':' || text.back() == ' '))
            text.pop_back();
        errors.push_back(text.empty() ? std::string("a property that could not be read") : text);
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
    std::vector<icalcomponent *> inner;
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        inner.push_back(c);
    for (icalcomponent *c : inner)
        for (std::string &error : TakeParseErrors(c))
            errors.push_back(std::move(error));
    return errors;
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

std::string TzidOf(icalproperty *property)
{
    icalparameter *tzid = property != nullptr ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    const char *name = tzid != nullptr ? icalparameter_get_tzid(tzid) : nullptr;
    return name != nullptr ? name : "";
}

std::string Text(icalcomponent *item, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(item, kind);
    if (p == nullptr)
        return {};
    const char *text = kind == ICAL_SUMMARY_PROPERTY       ? icalproperty_get_summary(p)
                       : kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_get_description(p)
                       : kind == ICAL_CATEGORIES_PROPERTY  ? icalproperty_get_categories(p)
                                                           : icalproperty_get_uid(p);
    return text != nullptr ? text : "";
}

// Diary text from UTF-8, with the count of characters the code page cannot hold.
std::string AnsiOf(const std::string &utf8, int &replaced)
{
    const std::string ansi = Utf8ToAnsi(utf8);
    replaced = static_cast<int>(std::count(ansi.begin(), ansi.end(), '?') - std::count(utf8.begin(), utf8.end(), '?'));
    return ansi;
}

// One VEVENT or VTODO read into diary entries for an Importer. Each step reads one kind of
// property into the entry and tells the report what it could not keep; a step that returns
// false has skipped the component and said why.
class ComponentReader {
public:
    ComponentReader(Importer &importer, icalcomponent *item);

    // `unread` and `alone` as Importer::Import's. Adds the entries through the importer.
    void Read(const std::vector<std::string> &unread, bool alone);
    // The changed occurrences of the series read, each an entry of its own to be read after it.
    std::vector<icalcomponent *> ChangedOccurrences;

private:
    LocalMoment Local(icaltimetype t) const { return ToLocal(t, importer.zone); }
    bool Skip(const std::string &why);
    void Inexact(const std::string &why);

    void ReadSummary();
    void ReadStatus();
    void ReadStart();
    bool ReadEventTimes();
    bool ReadTimedLength(icaltimetype end);
    void ReadTodoDates();
    void ReadTodoPriority();
    void ReadTodoList();
    bool ReadDate();
    void ReadExportedFields();
    void ReadDescription();
    void NoteLeftOut();
    void ReadAlarm();
    void KeepAlarm(const icaltriggertype &trigger, bool fromEnd);
    void ReadExcludedDates();
    void Exclude(icaltimetype t);
    bool IsExcluded(const LocalMoment &m) const;
    void ReadRepeats();
    void AddDaysOfSpan(bool repeating);
    bool AddHeldRule(const icalrecurrencetype &rule);
    std::optional<int> LastDayOf(const icalrecurrencetype &rule, icaltimetype ruleStart) const;
    void AddRepeating(const RepeatBlock &block, int last, const icalrecurrencetype &rule, icaltimetype ruleStart);
    void NoteClockChanges(const icalrecurrencetype &rule, icaltimetype ruleStart);
    void AddExpanded(int rules, const icalrecurrencetype &rule);
    std::optional<std::vector<LocalMoment>> MomentsOf(int rules, const icalrecurrencetype &rule);

    Importer &importer;
    ExchangeReport &report;
    icalcomponent *const item;
    const bool todo;
    const bool changedOccurrence; // it has a RECURRENCE-ID
    const std::string uid;
    const std::string summary;
    const std::map<std::string, std::string> fields; // those of the diary's own export
    DiaryEntry e;

    icalproperty *startProperty = nullptr;
    icaltimetype dtstart = icaltime_null_time();
    LocalMoment start;
    int spanDays = 1; // of an all-day event
    // A repeating to-do is listed `lead` days before each day of its rule, which is its due
    // date; its instances start `startsBefore` days before they are due (DUE - DTSTART).
    int startsBefore = 0;
    int lead = 0;
    int dtstartDay = 0;
    int dueDay = 0;
    // The disabled dates, as local days; and as local moments, minutes -1 for a whole day.
    std::set<int> excluded;
    std::set<std::pair<int, int>> excludedMoments;
};

ComponentReader::ComponentReader(Importer &importer, icalcomponent *item)
    : importer(importer), report(importer.result.Report), item(item),
      todo(icalcomponent_isa(item) == ICAL_VTODO_COMPONENT),
      changedOccurrence(icalcomponent_get_first_property(item, ICAL_RECURRENCEID_PROPERTY) != nullptr),
      uid(Text(item, ICAL_UID_PROPERTY)), summary(Text(item, ICAL_SUMMARY_PROPERTY)), fields(DiaryFields(item))
{
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.Symbol = 'X';
    e.SlotTime = kNoSlot;
    e.AlarmSound = kDefaultSound;
    e.AlarmArmed = 1;
}

bool ComponentReader::Skip(const std::string &why)
{
    report.Skipped.push_back({uid, summary, why});
    return false;
}

void ComponentReader::Inexact(const std::string &why) { report.Inexact.push_back({uid, summary, why}); }

void ComponentReader::Read(const std::vector<std::string> &unread, bool alone)
{
    for (const std::string &error : unread)
        Inexact("a property that could not be read was left out (" + error + ")");
    if (changedOccurrence && !alone && importer.series.count(uid) > 0)
        return; // read with its series: that date is disabled there, and this one added alone
    if (changedOccurrence && icalcomponent_get_status(item) == ICAL_STATUS_CANCELLED) {
        Skip("a cancelled occurrence of a series the file does not hold");
        return;
    }
    ReadSummary();
    ReadStatus();
    ReadStart();
    if (todo) {
        ReadTodoDates();
        ReadTodoPriority();
        ReadTodoList();
    } else if (!ReadEventTimes()) {
        return;
    }
    if (!ReadDate())
        return;
    ReadExportedFields();
    ReadDescription();
    NoteLeftOut();
    ReadAlarm();
    ReadExcludedDates();
    ReadRepeats();
}

// Leaves out the control characters no diary text keeps (a bell, an escape), which the
// windows would draw as boxes; how many there were.
std::size_t DropControls(std::string &text)
{
    const std::size_t before = text.size();
    std::erase_if(text, [](char c) { return IsDroppedControl(static_cast<unsigned char>(c)); });
    return before - text.size();
}

// SUMMARY as the entry's text: one line of at most 255 characters of the code page.
void ComponentReader::ReadSummary()
{
    int replaced = 0;
    std::string text = AnsiOf(summary, replaced);
    for (char &c : text)
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
            ++replaced;
        }
    if (replaced > 0)
        Inexact(std::to_string(replaced) + " character(s) of the summary that Windows-1252 cannot hold replaced by \"?\"");
    if (const std::size_t controls = DropControls(text); controls > 0)
        Inexact(std::to_string(controls) + " control character(s) of the summary left out");
    if (text.size() > 255) {
        Inexact("summary cut from " + std::to_string(text.size()) + " to 255 characters");
        text.resize(255);
    }
    if (text.find_first_not_of(' ') == std::string::npos && fields.empty()) {
        // The diary lists no entry without text: it would be imported and never seen. (An
        // entry of the diary's own export keeps the empty text it had.)
        int locationReplaced = 0;
        const std::string location = AnsiOf(Text(item, ICAL_LOCATION_PROPERTY), locationReplaced);
        text = location.find_first_not_of(' ') != std::string::npos ? location.substr(0, 255) : "(no title)";
        Inexact("no SUMMARY; named \"" + AnsiToUtf8(text) + "\"");
    }
    e.ItemText = text;
}

void ComponentReader::ReadStatus()
{
    const icalproperty_status status = icalcomponent_get_status(item);
    if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED)
        e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagActive));
}

void ComponentReader::ReadStart()
{
    startProperty = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY);
    dtstart = startProperty != nullptr ? icalcomponent_get_dtstart(item) : icaltime_null_time();
    // libical finds a TZID in the calendar's VTIMEZONEs and then among the system's zones of
    // that name; one that is neither is said, not taken silently for the diary's own.
    if (const std::string tzid = TzidOf(startProperty); !tzid.empty() && dtstart.zone == nullptr && !dtstart.is_date)
        Inexact("an unknown time zone \"" + tzid + "\"; its times are read as the diary's own");
}

// An event's type and times: all-day (untimed or anniversary, over spanDays) or timed.
bool ComponentReader::ReadEventTimes()
{
    if (startProperty == nullptr)
        return Skip("an event without DTSTART");
    start = Local(dtstart);
    const icaltimetype end = icalcomponent_get_dtend(item);
    if (dtstart.is_date) {
        spanDays = icaltime_is_null_time(end) ? 1 : Local(end).Day - start.Day;
        e.ItemType = Number(fields, "type", kUntimed) == kAnniversary ? kAnniversary : kUntimed;
    } else if (!ReadTimedLength(end)) {
        return false;
    }
    if (Number(fields, "type", 0) == kTodo)
        Inexact("exported as a to-do but read as an event");
    return true;
}

bool ComponentReader::ReadTimedLength(icaltimetype end)
{
    long long lengthMinutes = 0; // wide, for an end thousands of years away
    if (!icaltime_is_null_time(end)) {
        if (end.zone == nullptr && !end.is_date && !icaltime_is_utc(end))
            end.zone = dtstart.zone;
        const LocalMoment stop = Local(end);
        lengthMinutes = (static_cast<long long>(stop.Day) - start.Day) * 1440 + stop.Minutes - start.Minutes;
    }
    if (lengthMinutes > 1440)
        return Skip("an event longer than a day");
    if (lengthMinutes < 0)
        return Skip("an event that ends before it starts");
    e.ItemType = kTimed;
    e.StartTime = static_cast<std::uint16_t>(start.Minutes);
    e.Duration = static_cast<std::uint16_t>(lengthMinutes);
    return true;
}

// A to-do's DTSTART and DUE, as its date, its due date and, for a series, its lead.
void ComponentReader::ReadTodoDates()
{
    e.ItemType = kTodo;
    icalproperty *dueProperty = icalcomponent_get_first_property(item, ICAL_DUE_PROPERTY);
    const icaltimetype due = dueProperty != nullptr ? icalcomponent_get_due(item) : icaltime_null_time();
    if ((dueProperty != nullptr && !due.is_date) || (startProperty != nullptr && !dtstart.is_date))
        Inexact("a to-do has dates only; the time of day is dropped");
    e.DueDate = dueProperty != nullptr ? static_cast<std::uint16_t>(std::clamp(Local(due).Day, 0, kLastDiaryDay))
                                       : kNoDate;
    start.Day = startProperty != nullptr ? Local(dtstart).Day : e.DueDate;
    dtstartDay = start.Day;
    dueDay = e.DueDate;
    if (icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY) != nullptr && startProperty != nullptr &&
        dueProperty != nullptr) {
        // The diary's rule is that of the due dates, and it lists each one `lead` days early.
        startsBefore = e.DueDate - start.Day;
        lead = static_cast<int>(Number(fields, "warn", startsBefore));
        start.Day = e.DueDate;
        e.DueDate = static_cast<std::uint16_t>(std::clamp(start.Day + lead, 0, kLastDiaryDay));
    }
}

void ComponentReader::ReadTodoPriority()
{
    icalproperty *property = icalcomponent_get_first_property(item, ICAL_PRIORITY_PROPERTY);
    int priority = property != nullptr ? icalproperty_get_priority(property) : 0;
    if (priority < 1 || priority > 9)
        priority = 5;
    e.TodoPriority = static_cast<std::uint8_t>((priority - 1) | (std::clamp<long>(Number(fields, "due-display", 0), 0, 3) << 4));
    e.TodoExtra = static_cast<std::uint32_t>(Number(fields, "extra", 0));
}

// The to-do list: the options' one, or the one CATEGORIES names, made when there is none.
void ComponentReader::ReadTodoList()
{
    const std::string category = Text(item, ICAL_CATEGORIES_PROPERTY);
    std::vector<std::string> &names = importer.result.TodoListNames;
    if (importer.options.TodoList) {
        e.TodoListIndex = *importer.options.TodoList;
    } else if (!category.empty()) {
        const std::string name = Utf8ToAnsi(category);
        auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end() && names.size() < 100)
            found = names.insert(names.end(), name);
        if (found == names.end())
            Inexact("the diary has 100 to-do lists already; put in the first");
        else
            e.TodoListIndex = static_cast<std::uint8_t>(found - names.begin());
    }
}

bool ComponentReader::ReadDate()
{
    const bool undated = todo && startProperty == nullptr && e.DueDate == kNoDate;
    if (!undated && (start.Day < 0 || start.Day > kLastDiaryDay))
        return Skip("a date before 1970 or after 2149, outside the diary's dates");
    e.ItemDate = undated ? kNoDate : static_cast<std::uint16_t>(start.Day);
    return true;
}

// The fields only the diary's own export writes (X-TESSARYN-FIELDS).
void ComponentReader::ReadExportedFields()
{
    if (e.ItemType != kTimed)
        e.SlotTime = static_cast<std::uint16_t>(Number(fields, "slot", kNoSlot));
    if (e.ItemType == kAnniversary) {
        e.AnniBaseYear = static_cast<std::uint16_t>(Number(fields, "base", 0));
        e.AnniDisplay = static_cast<std::uint8_t>(Number(fields, "display", 0) & 3);
    }
    if (fields.count("symbol")) {
        e.Symbol = static_cast<std::uint8_t>(Number(fields, "symbol", 'X'));
        e.ItemFlags |= 1U << kFlagSymbol;
    }
    e.TextStyle = static_cast<std::uint8_t>(Number(fields, "style", 0));
}

// DESCRIPTION as the memo, without the base year line the export puts before an anniversary's.
void ComponentReader::ReadDescription()
{
    std::string description = Text(item, ICAL_DESCRIPTION_PROPERTY);
    const std::string basePrefix = "Base year: " + std::to_string(e.AnniBaseYear);
    if (e.ItemType == kAnniversary && e.AnniBaseYear != 0 && description.rfind(basePrefix, 0) == 0)
        description = description.substr(std::min(description.size(), basePrefix.size() + 1));
    if (description.empty())
        return;
    int memoReplaced = 0;
    std::string memo = AnsiOf(description, memoReplaced);
    if (memoReplaced > 0)
        Inexact(std::to_string(memoReplaced) + " character(s) of the description that Windows-1252 cannot hold replaced by \"?\"");
    if (const std::size_t controls = DropControls(memo); controls > 0)
        Inexact(std::to_string(controls) + " control character(s) of the description left out");
    if (memo.size() > kMaxMemoBytes) {
        Inexact("description cut to " + std::to_string(kMaxMemoBytes) + " characters, the most a diary record holds");
        memo.resize(kMaxMemoBytes);
    }
    e.MemoText = MemoFromPlainText(memo);
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
}

void ComponentReader::NoteLeftOut()
{
    if (icalcomponent_get_first_property(item, ICAL_ATTENDEE_PROPERTY) != nullptr)
        Inexact("attendees are not kept");
    if (icalcomponent_get_first_property(item, ICAL_LOCATION_PROPERTY) != nullptr)
        Inexact("the location is not kept");
}

// The alarm: the first VALARM with a trigger relative to the start or the end.
void ComponentReader::ReadAlarm()
{
    icalcomponent *alarm = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT);
    if (alarm == nullptr)
        return;
    icalproperty *trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    const icaltriggertype value = trigger != nullptr ? icalproperty_get_trigger(trigger) : icaltriggertype{};
    icalparameter *related = trigger != nullptr ? icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER) : nullptr;
    const bool fromEnd = related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
    if (trigger == nullptr || !icaltime_is_null_time(value.time) || e.ItemDate == kNoDate)
        Inexact("an alarm at a fixed moment, or on an undated to-do, is not kept");
    else
        KeepAlarm(value, fromEnd);
    if (icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT) != nullptr)
        Inexact("only the first alarm is kept");
}

void ComponentReader::KeepAlarm(const icaltriggertype &trigger, bool fromEnd)
{
    int base = e.ItemType == kTimed ? e.StartTime + (fromEnd ? e.Duration : 0) : (fromEnd && !todo ? 1440 : 0);
    // A to-do's trigger counts from its DTSTART, or its DUE when related to the end.
    if (todo && (fromEnd ? dueDay != kNoDate : startProperty != nullptr))
        base = ((fromEnd ? dueDay : dtstartDay) - e.ItemDate) * 1440;
    const int seconds = icaldurationtype_as_int(trigger.duration);
    const int moment = base + (seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60));
    const int day = moment >= 0 ? moment / 1440 : -((-moment + 1439) / 1440);
    const int daysBefore = -day;
    if (daysBefore < 0 || daysBefore > kAlarmDaysAhead) {
        Inexact("an alarm after the entry's day or more than 30 days before it is not kept");
        return;
    }
    e.AlarmOffset = MakeAlarmOffset(daysBefore, moment - day * 1440);
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoAlarm));
    if (fields.count("sound"))
        e.AlarmSound = FromHex(fields.at("sound")).substr(0, 8);
    e.AlarmSound.resize(8, '\0');
}

// EXDATEs, and the dates of the series' changed or cancelled occurrences: a changed one is
// then an entry of its own, on its new date and time.
void ComponentReader::ReadExcludedDates()
{
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_EXDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_exdate(p);
        if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            t.zone = icalcomponent_get_timezone(icalcomponent_get_parent(item), icalparameter_get_tzid(tzid));
        else if (!t.is_date && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        Exclude(t);
    }
    if (changedOccurrence)
        return;
    const auto found = importer.overrides.find(uid);
    if (found == importer.overrides.end())
        return;
    for (icalcomponent *occurrence : found->second) {
        icaltimetype t = icalcomponent_get_recurrenceid(occurrence);
        if (icaltime_is_null_time(t))
            continue;
        if (!t.is_date && t.zone == nullptr && !icaltime_is_utc(t))
            t.zone = dtstart.zone;
        Exclude(t);
        if (icalcomponent_get_status(occurrence) != ICAL_STATUS_CANCELLED)
            ChangedOccurrences.push_back(occurrence);
    }
}

void ComponentReader::Exclude(icaltimetype t)
{
    const LocalMoment m = Local(t);
    excluded.insert(m.Day + startsBefore - lead); // a to-do's disabled date is the day it is listed
    excludedMoments.insert({m.Day, t.is_date ? -1 : m.Minutes});
}

bool ComponentReader::IsExcluded(const LocalMoment &m) const
{
    return excludedMoments.count({m.Day, -1}) > 0 || excludedMoments.count({m.Day, m.Minutes}) > 0;
}

// The entry alone, with the rule the diary can hold, or expanded into single entries.
void ComponentReader::ReadRepeats()
{
    const int rules = icalcomponent_count_properties(item, ICAL_RRULE_PROPERTY);
    const bool extraDates = icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY) != nullptr;
    if (spanDays > 1)
        return AddDaysOfSpan(rules != 0 || extraDates);
    if (rules == 0 && !extraDates) {
        if (IsExcluded(start) && startProperty != nullptr)
            Skip("its only date is excluded");
        else
            importer.Add(e);
        return;
    }
    if (startProperty == nullptr) {
        Skip("a repeating to-do without DTSTART");
        return;
    }
    icalrecurrencetype rule{};
    if (rules == 1)
        rule = icalproperty_get_rrule(icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY));
    if (rules == 1 && !extraDates && AddHeldRule(rule))
        return;
    AddExpanded(rules, rule);
}

// A diary entry lasts one day: an all-day event of several repeats daily to its last day, so
// that it shows on each of them, and has its excluded days disabled.
void ComponentReader::AddDaysOfSpan(bool repeating)
{
    if (repeating) {
        Skip("a repeating all-day event of " + std::to_string(spanDays) + " days");
        return;
    }
    if (spanDays > kLastDiaryDay) {
        Skip("an all-day event longer than the diary's dates");
        return;
    }
    e.RepeatInfo.RepeatKind = kDaily;
    e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(std::min(start.Day + spanDays - 1, kLastDiaryDay));
    e.RepeatInfo.RepeatEntryType = e.ItemType;
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    for (const int day : excluded)
        if (day >= start.Day && day < start.Day + spanDays && e.RepeatInfo.Exceptions.size() < kMaxExceptions)
            e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(day));
    Inexact("an all-day event of " + std::to_string(spanDays) + " days, held as an untimed entry repeating daily to "
            "its last day");
    importer.Add(e);
}

// Adds the entry with the one RRULE as its repeat block, when the diary can hold that rule;
// false when it cannot (nothing is added then).
bool ComponentReader::AddHeldRule(const icalrecurrencetype &rule)
{
    // The diary's rule is that of the due dates: the instances' rule moved forward.
    icalrecurrencetype dueRule = rule;
    icaltimetype ruleStart = dtstart;
    if (startsBefore != 0) {
        char *text = icalrecurrencetype_as_string_r(&dueRule);
        const std::optional<std::string> moved = ShiftedRule(text, dtstartDay, startsBefore);
        std::free(text);
        if (!moved)
            return false;
        dueRule = icalrecurrencetype_from_string(moved->c_str());
        icaltime_adjust(&ruleStart, startsBefore, 0, 0, 0);
    }
    const MappedRule mapped = MapRule(dueRule, start);
    if (!mapped.Holdable)
        return false;
    const std::optional<int> last = LastDayOf(dueRule, ruleStart);
    if (!last)
        return false;
    if (*last != kNoDate && *last < start.Day) {
        Skip("its rule ends before it begins");
        return true;
    }
    AddRepeating(mapped.Block, *last, dueRule, ruleStart);
    return true;
}

// The day of a rule's last instance (a COUNT is held as that end date), kNoDate for a rule
// without end; nullopt when its COUNT gives no instance.
std::optional<int> ComponentReader::LastDayOf(const icalrecurrencetype &rule, icaltimetype ruleStart) const
{
    if (rule.count > 0) {
        icalrecur_iterator *it = icalrecur_iterator_new(rule, ruleStart);
        icaltimetype t = icaltime_null_time();
        for (int n = 0; it != nullptr && n < rule.count; ++n) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next))
                break;
            t = next;
        }
        if (it != nullptr)
            icalrecur_iterator_free(it);
        if (icaltime_is_null_time(t))
            return std::nullopt;
        t.zone = ruleStart.zone;
        return Local(t).Day;
    }
    if (icaltime_is_null_time(rule.until))
        return kNoDate;
    icaltimetype until = rule.until;
    if (!until.is_date && !icaltime_is_utc(until))
        until.zone = ruleStart.zone;
    const LocalMoment end = Local(until);
    return end.Day - (!until.is_date && e.ItemType == kTimed && end.Minutes < start.Minutes ? 1 : 0);
}

void ComponentReader::AddRepeating(const RepeatBlock &block, int last, const icalrecurrencetype &rule,
                                   icaltimetype ruleStart)
{
    RepeatBlock &r = e.RepeatInfo;
    r = block;
    r.RepeatEnd = static_cast<std::uint16_t>(std::min(last, static_cast<int>(kNoDate)));
    r.RepeatEntryType = e.ItemType;
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    for (const int day : excluded)
        if (day >= 0 && day <= kLastDiaryDay && (OccursOn(day, e) || OccursOn(day + lead, e)) &&
            r.Exceptions.size() < kMaxExceptions)
            r.Exceptions.push_back(static_cast<std::uint16_t>(day));
    if (r.Exceptions.size() == kMaxExceptions)
        Inexact("more than 255 excluded dates; the first 255 are kept");
    if (!Floating(ruleStart) && e.ItemType == kTimed)
        NoteClockChanges(rule, ruleStart);
    importer.Add(e);
    if (!OccursOn(start.Day, e) && !excluded.count(start.Day - lead)) {
        DiaryEntry first = e;
        first.ItemFlags |= 1U << kFlagNoRepeat;
        first.RepeatInfo = RepeatBlock{};
        importer.Add(first);
        report.Expanded.push_back({uid, summary, "DTSTART is not a day of its rule; added as a single entry too"});
    }
}

// The diary holds one time of day for a series. Where the event's zone and the diary's change
// their clocks apart, the time moves in the diary's part of the year: found by its occurrences
// of the next year or so, and said.
void ComponentReader::NoteClockChanges(const icalrecurrencetype &rule, icaltimetype ruleStart)
{
    icalrecur_iterator *it = icalrecur_iterator_new(rule, ruleStart);
    for (int n = 0; it != nullptr && n < 60; ++n) {
        icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t))
            break;
        t.zone = ruleStart.zone;
        const LocalMoment m = Local(t);
        if (m.Day > start.Day + 400)
            break;
        if (m.Minutes != start.Minutes) {
            char moved[96];
            const CivilDate d = DateOfDay(m.Day);
            std::snprintf(moved, sizeof moved, "%02d:%02d on %04d-%02d-%02d", m.Minutes / 60, m.Minutes % 60, d.Year,
                          d.Month, d.Day);
            char kept[16];
            std::snprintf(kept, sizeof kept, "%02d:%02d", start.Minutes / 60, start.Minutes % 60);
            Inexact(std::string("its zone and the diary's change their clocks on other days, so in the diary's "
                                "zone it would move (to ") +
                    moved + "); the diary keeps it at " + kept + " all year");
            break;
        }
    }
    if (it != nullptr)
        icalrecur_iterator_free(it);
}

// The diary cannot hold the rule: it is expanded into single entries when the instances are few.
void ComponentReader::AddExpanded(int rules, const icalrecurrencetype &rule)
{
    if (rules > 1) {
        Skip("several RRULEs");
        return;
    }
    const bool bounded = rules == 0 || rule.count > 0 || !icaltime_is_null_time(rule.until);
    if (!bounded) {
        icalrecurrencetype endless = rule;
        const char *text = icalrecurrencetype_as_string(&endless);
        Skip("an endless rule the diary cannot hold (" + std::string(text != nullptr ? text : "?") + ")");
        return;
    }
    const std::optional<std::vector<LocalMoment>> kept = MomentsOf(rules, rule);
    if (!kept)
        return;
    for (const LocalMoment &m : *kept) {
        DiaryEntry single = e;
        single.ItemDate = static_cast<std::uint16_t>(m.Day);
        if (single.ItemType == kTimed)
            single.StartTime = static_cast<std::uint16_t>(m.Minutes);
        if (todo && single.DueDate != kNoDate) {
            single.ItemDate = static_cast<std::uint16_t>(std::clamp(m.Day + startsBefore - lead, 0, kLastDiaryDay));
            single.DueDate = static_cast<std::uint16_t>(std::clamp(m.Day + (dueDay - dtstartDay), 0, kLastDiaryDay));
        }
        importer.Add(single);
    }
    report.Expanded.push_back({uid, summary, "a rule the diary cannot hold, added as " + std::to_string(kept->size()) +
                                                 " single entries"});
}

// The instances of the rule (or DTSTART without one) and the RDATEs, each once and none
// excluded; nullopt, having skipped the component, when they cannot all be single entries.
std::optional<std::vector<LocalMoment>> ComponentReader::MomentsOf(int rules, const icalrecurrencetype &rule)
{
    std::vector<LocalMoment> moments;
    if (rules == 1) {
        icalrecur_iterator *it = icalrecur_iterator_new(rule, dtstart);
        for (int steps = 0; it != nullptr && steps < kMaxExpansionSteps && moments.size() <= kMaxExpandedOccurrences * 2; ++steps) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            t.zone = dtstart.zone;
            moments.push_back(Local(t));
        }
        if (it != nullptr)
            icalrecur_iterator_free(it);
    } else {
        moments.push_back(start);
    }
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_RDATE_PROPERTY)) {
        icaldatetimeperiodtype extra = icalproperty_get_rdate(p);
        if (icaltime_is_null_time(extra.time)) {
            Skip("an RDATE period the diary cannot hold");
            return std::nullopt;
        }
        if (!extra.time.is_date && !icaltime_is_utc(extra.time))
            extra.time.zone = dtstart.zone;
        moments.push_back(Local(extra.time));
    }
    // A date given twice (an RDATE equal to DTSTART or to an instance of the rule) counts once.
    std::vector<LocalMoment> kept;
    std::set<std::pair<int, int>> seen;
    for (const LocalMoment &m : moments)
        if (!IsExcluded(m) && seen.insert({m.Day, m.Minutes}).second)
            kept.push_back(m);
    if (kept.size() > static_cast<std::size_t>(kMaxExpandedOccurrences)) {
        Skip("a rule the diary cannot hold, with more than " + std::to_string(kMaxExpandedOccurrences) + " occurrences");
        return std::nullopt;
    }
    for (const LocalMoment &m : kept)
        if (m.Day < 0 || m.Day > kLastDiaryDay) {
            Skip("an occurrence outside the diary's dates");
            return std::nullopt;
        }
    return kept;
}

void Importer::Import(icalcomponent *item, const std::vector<std::string> &unread, bool alone)
{
    const int before = already;
    ComponentReader reader(*this, item);
    reader.Read(unread, alone);
    if (const int found = already - before; found > 0)
        result.Report.Skipped.push_back({Text(item, ICAL_UID_PROPERTY), Text(item, ICAL_SUMMARY_PROPERTY),
                                         found == 1 ? std::string("already in the diary")
                                                    : std::to_string(found) + " of its entries already in the diary"});
    // A changed occurrence of a series is an entry of its own, read after the series.
    for (icalcomponent *occurrence : reader.ChangedOccurrences)
        Import(occurrence, {}, true);
}

// Several VCALENDARs in one file come wrapped in one root; each is read in turn.
std::vector<icalcomponent *> CalendarsOf(icalcomponent *root)
{
    std::vector<icalcomponent *> calendars;
    if (root != nullptr && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars.push_back(root);
    else if (root != nullptr && icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    return calendars;
}

// Takes the time zones ImplausibleZone refuses out of `calendar`, each said in the report.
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
        report.Inexact.push_back({name != nullptr ? name : "", "(a time zone)",
                                  "its rule changes it more often than any time zone changes; it is ignored"});
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

void Importer::ReadCalendar(icalcomponent *calendar, std::optional<std::string> &firstError)
{
    std::vector<icalcomponent *> items;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT)
            items.push_back(c);
    }
    overrides.clear();
    series.clear();
    for (icalcomponent *item : items) {
        const std::string id = Text(item, ICAL_UID_PROPERTY);
        if (icalcomponent_get_first_property(item, ICAL_RECURRENCEID_PROPERTY) != nullptr)
            overrides[id].push_back(item);
        else
            series.insert(id);
    }
    // What libical could not read is told with the entry it belongs to, and the rest read.
    for (icalcomponent *item : items) {
        const std::vector<std::string> unread = TakeParseErrors(item);
        if (!firstError && !unread.empty())
            firstError = unread.front();
        Import(item, unread);
    }
    for (const std::string &error : TakeParseErrors(calendar)) {
        if (!firstError)
            firstError = error;
        result.Report.Inexact.push_back({"", "(the calendar)", "a line that could not be read was left out (" + error + ")"});
    }
}

} // namespace

ImportResult ImportCalendar(std::string_view text, const std::vector<std::string> &todoListNames,
                            const ImportOptions &options)
{
    ImportResult result;
    if (std::optional<std::string> refusal = RefusalOf(text)) {
        result.Error = std::move(refusal);
        return result;
    }
    const std::string copy(text);
    icalcomponent *root = icalparser_parse_string(copy.c_str());
    const std::vector<icalcomponent *> calendars = CalendarsOf(root);
    if (calendars.empty()) {
        if (root != nullptr)
            icalcomponent_free(root);
        result.Error = "the file is not one iCalendar VCALENDAR";
        return result;
    }
    result.TodoListNames = todoListNames;
    Importer importer(result, options);
    if (!options.Zone.empty()) {
        importer.zone = icaltimezone_get_builtin_timezone(options.Zone.c_str());
        if (importer.zone == nullptr) {
            icalcomponent_free(root);
            ImportResult refused;
            refused.Error = "\"" + options.Zone + "\" is no time zone this system knows";
            return refused;
        }
    }
    result.Report.Zone = options.Zone.empty() ? LocalZoneName() : options.Zone;
    if (options.Diary != nullptr)
        for (const DiaryEntry &e : *options.Diary)
            if (e.IsEntry())
                importer.inDiary.insert(KeyOf(e));
    std::optional<std::string> firstError; // libical's words, for a file of which nothing could be read
    for (icalcomponent *calendar : calendars) {
        DropImplausibleZones(calendar, result.Report);
        importer.ReadCalendar(calendar, firstError);
    }
    icalcomponent_free(root);
    // A file with errors of which nothing at all could be read is refused as a whole.
    if (result.Report.Done == 0 && firstError) {
        ImportResult refused;
        refused.Error = "the file is not valid iCalendar: " + *firstError;
        return refused;
    }
    return result;
}

RecordWrites ImportWrites(const DiaryStore &store, const ImportResult &result)
{
    if (result.Error || result.Entries.empty())
        return {};
    // Lists the import made are written as the diary's own list records, ahead of the entries.
    std::vector<DiaryEntry> records;
    RecordWrites writes;
    if (result.TodoListNames != store.TodoListNames) {
        TodoListRecords lists = TodoListRecordsFor(store.Entries, result.TodoListNames);
        writes.Replaced = std::move(lists.Replaced);
        records = std::move(lists.Added);
    }
    records.insert(records.end(), result.Entries.begin(), result.Entries.end());
    RecordWrites placed = BeforeTrailingSlot(store.Entries, records);
    writes.Replaced.insert(writes.Replaced.end(), placed.Replaced.begin(), placed.Replaced.end());
    writes.Appended = std::move(placed.Appended);
    return writes;
}

void AddImported(DiaryStore &store, const ImportResult &result)
{
    if (result.Error || result.Entries.empty())
        return;
    ApplyWrites(store.Entries, ImportWrites(store, result));
    store.TodoListNames = result.TodoListNames;
}

} // namespace tessaryn::exchange
