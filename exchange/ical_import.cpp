#include "exchange/ical_import.h"

#include "data/ansi_text.h"
#include "engine/alarm_scan.h"
#include "engine/repeat_rules.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_components.h"
#include "exchange/ical_report.h"
#include "exchange/ical_rules.h"
#include "exchange/ical_zones.h"
#include "exchange/memo_text.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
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
// The list a new diary has, and the one a new diary's to-dos of no category go into.
const std::string kDefaultTodoList = DiaryStore().TodoListNames.front();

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
    bool newDiary = false;        // no to-do lists given: the file's own make the diary's
    // The SUMMARY of each event and to-do as the file writes it, with the blanks libical drops.
    std::map<const icalcomponent *, std::string> writtenSummaries;
    ClockChanges clockChanges;    // of the zones of the series read, and of the diary's

    // The changed and cancelled occurrences of the calendar being read (RECURRENCE-ID), by the
    // UID of their series; and the UIDs of the series themselves.
    std::map<std::string, std::vector<icalcomponent *>> overrides;
    std::set<std::string> series;
    // What the diary holds already, as KeyOf tells entries apart; and how many of the entries
    // the component being read would have added are among them.
    std::set<std::string> inDiary;
    int already = 0;
    // Whether any event or to-do could be read (whatever came of it), and what could not be read
    // of those that gave nothing, each with its component: a file of which nothing at all
    // can be read is refused with these words.
    bool anyRead = false;
    std::vector<std::string> unreadable;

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

    // Reads the events and to-dos of one VCALENDAR.
    void ReadCalendar(icalcomponent *calendar);
};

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
    std::vector<icalrecurrencetype> RulesOf() const;
    std::string RulesNote() const;
    void AddDaysOfSpan();
    bool AddHeldRule(const icalrecurrencetype &rule);
    std::optional<int> LastDayOf(const icalrecurrencetype &rule, icaltimetype ruleStart) const;
    DiaryEntry Repeating(const RepeatBlock &block, int last) const;
    std::optional<std::vector<LocalMoment>> ExtraMoments() const;
    const icaltimezone *ZoneOfValue(icalproperty *p, icaltimetype t) const;
    void AddRepeating(const RepeatBlock &block, int last, const SeriesInZone &inZone,
                      const std::vector<LocalMoment> &extra);
    void AddExpanded(const std::vector<icalrecurrencetype> &rules);
    std::optional<std::vector<LocalMoment>> MomentsOf(const std::vector<icalrecurrencetype> &rules);
    void AddSingle(const LocalMoment &m);

    Importer &importer;
    icalcomponent *const item;
    const bool todo;
    const bool changedOccurrence; // it has a RECURRENCE-ID
    const std::string uid;
    const std::string summary;
    const ItemReport report;
    const std::map<std::string, std::string> fields; // those of the diary's own export
    DiaryEntry e;

    icalproperty *startProperty = nullptr;
    icaltimetype dtstart = icaltime_null_time();
    LocalMoment start;
    int spanDays = 1; // of an all-day event
    std::string expandedWhy; // why a rule the diary could hold is added as single entries instead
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
    : importer(importer), item(item), todo(icalcomponent_isa(item) == ICAL_VTODO_COMPONENT),
      changedOccurrence(icalcomponent_get_first_property(item, ICAL_RECURRENCEID_PROPERTY) != nullptr),
      uid(PropertyText(item, ICAL_UID_PROPERTY)), summary(PropertyText(item, ICAL_SUMMARY_PROPERTY)),
      report(importer.result.Report, uid, summary), fields(DiaryFields(item))
{
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.Symbol = 'X';
    e.SlotTime = kNoSlot;
    e.AlarmSound = kDefaultSound;
    e.AlarmArmed = 1;
}

void ComponentReader::Read(const std::vector<std::string> &unread, bool alone)
{
    for (const std::string &error : unread)
        report.Inexact("a property that could not be read was left out (" + error + ")");
    if (changedOccurrence && !alone && importer.series.count(uid) > 0)
        return; // read with its series: that date is disabled there, and this one added alone
    if (changedOccurrence && icalcomponent_get_status(item) == ICAL_STATUS_CANCELLED) {
        report.Skip("a cancelled occurrence of a series the file does not hold");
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

// SUMMARY as the entry's text: one line of at most 255 characters of the code page.
void ComponentReader::ReadSummary()
{
    int replaced = 0;
    const auto written = importer.writtenSummaries.find(item);
    std::string text =
        AnsiOf(written != importer.writtenSummaries.end() ? WithBlanks(summary, written->second) : summary, replaced);
    for (char &c : text)
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
            ++replaced;
        }
    if (replaced > 0)
        report.Inexact(std::to_string(replaced) + " character(s) of the summary that Windows-1252 cannot hold replaced by \"?\"");
    if (const std::size_t controls = DropControls(text); controls > 0)
        report.Inexact(std::to_string(controls) + " control character(s) of the summary left out");
    if (text.size() > 255) {
        report.Inexact("summary cut from " + std::to_string(text.size()) + " to 255 characters");
        text.resize(255);
    }
    if (text.find_first_not_of(' ') == std::string::npos && fields.empty()) {
        // The diary lists no entry without text: it would be imported and never seen. (An
        // entry of the diary's own export keeps the empty text it had.)
        int locationReplaced = 0;
        const std::string location = AnsiOf(PropertyText(item, ICAL_LOCATION_PROPERTY), locationReplaced);
        text = location.find_first_not_of(' ') != std::string::npos ? location.substr(0, 255) : "(no title)";
        report.Inexact("no SUMMARY; named \"" + AnsiToUtf8(text) + "\"");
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
    if (const int starts = icalcomponent_count_properties(item, ICAL_DTSTART_PROPERTY); starts > 1)
        report.Inexact(std::to_string(starts) + " DTSTARTs; the first is kept");
    startProperty = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY);
    dtstart = startProperty != nullptr ? icalcomponent_get_dtstart(item) : icaltime_null_time();
    // libical finds a TZID in the calendar's VTIMEZONEs and then among the system's zones of
    // that name; one that is neither is said, not taken silently for the diary's own.
    if (const std::string tzid = TzidOf(startProperty); !tzid.empty() && dtstart.zone == nullptr && !dtstart.is_date)
        report.Inexact("an unknown time zone \"" + tzid + "\"; its times are read as the diary's own");
}

// An event's type and times: all-day (untimed or anniversary, over spanDays) or timed.
bool ComponentReader::ReadEventTimes()
{
    if (startProperty == nullptr)
        return report.Skip("an event without DTSTART");
    start = Local(dtstart);
    const icaltimetype end = icalcomponent_get_dtend(item);
    if (dtstart.is_date) {
        spanDays = icaltime_is_null_time(end) ? 1 : Local(end).Day - start.Day;
        e.ItemType = FieldNumber(fields, "type", kUntimed) == kAnniversary ? kAnniversary : kUntimed;
    } else if (!ReadTimedLength(end)) {
        return false;
    }
    if (FieldNumber(fields, "type", 0) == kTodo)
        report.Inexact("exported as a to-do but read as an event");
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
        return report.Skip("an event longer than a day");
    if (lengthMinutes < 0)
        return report.Skip("an event that ends before it starts");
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
        report.Inexact("a to-do has dates only; the time of day is dropped");
    e.DueDate = dueProperty != nullptr ? static_cast<std::uint16_t>(std::clamp(Local(due).Day, 0, kLastDiaryDay))
                                       : kNoDate;
    start.Day = startProperty != nullptr ? Local(dtstart).Day : e.DueDate;
    dtstartDay = start.Day;
    dueDay = e.DueDate;
    if (icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY) != nullptr && startProperty != nullptr &&
        dueProperty != nullptr) {
        // The diary's rule is that of the due dates, and it lists each one `lead` days early.
        startsBefore = e.DueDate - start.Day;
        lead = static_cast<int>(FieldNumber(fields, "warn", startsBefore));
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
    e.TodoPriority = static_cast<std::uint8_t>((priority - 1) | (std::clamp<long>(FieldNumber(fields, "due-display", 0), 0, 3) << 4));
    e.TodoExtra = static_cast<std::uint32_t>(FieldNumber(fields, "extra", 0));
}

// The to-do list: the options' one, or the one CATEGORIES names, made when there is none.
void ComponentReader::ReadTodoList()
{
    const std::string category = PropertyText(item, ICAL_CATEGORIES_PROPERTY);
    std::vector<std::string> &names = importer.result.TodoListNames;
    if (importer.options.TodoList) {
        e.TodoListIndex = *importer.options.TodoList;
    } else if (!category.empty()) {
        const std::string name = Utf8ToAnsi(category);
        auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end() && names.size() < 100)
            found = names.insert(names.end(), name);
        if (found == names.end())
            report.Inexact("the diary has 100 to-do lists already; put in the first");
        else
            e.TodoListIndex = static_cast<std::uint8_t>(found - names.begin());
    } else if (importer.newDiary) {
        // A new diary's lists are the file's: a to-do of none goes into a list of the usual name.
        auto found = std::find(names.begin(), names.end(), kDefaultTodoList);
        if (found == names.end() && names.size() < 100)
            found = names.insert(names.end(), kDefaultTodoList);
        if (found != names.end())
            e.TodoListIndex = static_cast<std::uint8_t>(found - names.begin());
    }
}

bool ComponentReader::ReadDate()
{
    const bool undated = todo && startProperty == nullptr && e.DueDate == kNoDate;
    if (!undated && (start.Day < 0 || start.Day > kLastDiaryDay))
        return report.Skip("a date before 1970 or after 2149, outside the diary's dates");
    e.ItemDate = undated ? kNoDate : static_cast<std::uint16_t>(start.Day);
    return true;
}

// The fields only the diary's own export writes (X-TESSARYN-FIELDS).
void ComponentReader::ReadExportedFields()
{
    if (e.ItemType != kTimed)
        e.SlotTime = static_cast<std::uint16_t>(FieldNumber(fields, "slot", kNoSlot));
    if (e.ItemType == kAnniversary) {
        e.AnniBaseYear = static_cast<std::uint16_t>(FieldNumber(fields, "base", 0));
        e.AnniDisplay = static_cast<std::uint8_t>(FieldNumber(fields, "display", 0) & 3);
    }
    if (fields.count("symbol")) {
        e.Symbol = static_cast<std::uint8_t>(FieldNumber(fields, "symbol", 'X'));
        e.ItemFlags |= 1U << kFlagSymbol;
    }
    e.TextStyle = static_cast<std::uint8_t>(FieldNumber(fields, "style", 0));
}

// DESCRIPTION as the memo, without the base year line the export puts before an anniversary's.
void ComponentReader::ReadDescription()
{
    std::string description = PropertyText(item, ICAL_DESCRIPTION_PROPERTY);
    const std::string basePrefix = "Base year: " + std::to_string(e.AnniBaseYear);
    if (e.ItemType == kAnniversary && e.AnniBaseYear != 0 && description.rfind(basePrefix, 0) == 0)
        description = description.substr(std::min(description.size(), basePrefix.size() + 1));
    if (description.empty())
        return;
    int memoReplaced = 0;
    std::string memo = AnsiOf(description, memoReplaced);
    if (memoReplaced > 0)
        report.Inexact(std::to_string(memoReplaced) + " character(s) of the description that Windows-1252 cannot hold replaced by \"?\"");
    if (const std::size_t controls = DropControls(memo); controls > 0)
        report.Inexact(std::to_string(controls) + " control character(s) of the description left out");
    if (memo.size() > kMaxMemoBytes) {
        report.Inexact("description cut to " + std::to_string(kMaxMemoBytes) + " characters, the most a diary record holds");
        memo.resize(kMaxMemoBytes);
    }
    e.MemoText = MemoFromPlainText(memo);
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
}

void ComponentReader::NoteLeftOut()
{
    if (icalcomponent_get_first_property(item, ICAL_ATTENDEE_PROPERTY) != nullptr)
        report.Inexact("attendees are not kept");
    if (icalcomponent_get_first_property(item, ICAL_LOCATION_PROPERTY) != nullptr)
        report.Inexact("the location is not kept");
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
        report.Inexact("an alarm at a fixed moment, or on an undated to-do, is not kept");
    else
        KeepAlarm(value, fromEnd);
    if (icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT) != nullptr)
        report.Inexact("only the first alarm is kept");
}

void ComponentReader::KeepAlarm(const icaltriggertype &trigger, bool fromEnd)
{
    long long base = e.ItemType == kTimed ? e.StartTime + (fromEnd ? e.Duration : 0) : (fromEnd && !todo ? 1440 : 0);
    // A to-do's trigger counts from its DTSTART, or its DUE when related to the end. Wide: a
    // to-do's DTSTART may lie tens of thousands of days before its due date, or (in a broken
    // file) millions after it.
    if (todo && (fromEnd ? dueDay != kNoDate : startProperty != nullptr))
        base = (static_cast<long long>(fromEnd ? dueDay : dtstartDay) - e.ItemDate) * 1440;
    const long long seconds = SecondsOf(trigger.duration);
    const long long moment = base + (seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60));
    const long long day = moment >= 0 ? moment / 1440 : -((-moment + 1439) / 1440);
    const long long daysBefore = -day;
    if (daysBefore < 0 || daysBefore > kAlarmDaysAhead) {
        report.Inexact("an alarm after the entry's day or more than 30 days before it is not kept");
        return;
    }
    e.AlarmOffset = MakeAlarmOffset(static_cast<int>(daysBefore), static_cast<int>(moment - day * 1440));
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
        t.zone = ZoneOfValue(p, t);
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
    const std::vector<icalrecurrencetype> rules = RulesOf();
    const bool extraDates = icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY) != nullptr;
    if (rules.empty() && !extraDates) {
        if (spanDays > 1)
            AddDaysOfSpan();
        else if (IsExcluded(start) && startProperty != nullptr)
            report.Skip("its only date is excluded");
        else
            importer.Add(e);
        return;
    }
    if (startProperty == nullptr) {
        report.Skip("a repeating to-do without DTSTART" + RulesNote());
        return;
    }
    if (rules.size() == 1 && spanDays == 1 && AddHeldRule(rules.front()))
        return;
    AddExpanded(rules);
}

// The RRULEs of the item, a rule given twice counted once.
std::vector<icalrecurrencetype> ComponentReader::RulesOf() const
{
    std::vector<icalrecurrencetype> rules;
    std::set<std::string> seen;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        char *text = icalrecurrencetype_as_string_r(&rule);
        if (seen.insert(text != nullptr ? text : "").second)
            rules.push_back(rule);
        std::free(text);
    }
    return rules;
}

// The item's rules as a skip line shows them, " (FREQ=DAILY;COUNT=500)"; empty without one.
std::string ComponentReader::RulesNote() const
{
    std::string text;
    for (icalrecurrencetype rule : RulesOf()) {
        char *one = icalrecurrencetype_as_string_r(&rule);
        text += (text.empty() ? "" : "; ") + std::string(one != nullptr ? one : "?");
        std::free(one);
    }
    return text.empty() ? text : " (" + text + ")";
}

// A diary entry lasts one day: an all-day event of several repeats daily to its last day, so
// that it shows on each of them, and has its excluded days disabled.
void ComponentReader::AddDaysOfSpan()
{
    if (spanDays > kLastDiaryDay) {
        report.Skip("an all-day event longer than the diary's dates");
        return;
    }
    e.RepeatInfo.RepeatKind = kDaily;
    e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(std::min(start.Day + spanDays - 1, kLastDiaryDay));
    e.RepeatInfo.RepeatEntryType = e.ItemType;
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    for (const int day : excluded)
        if (day >= start.Day && day < start.Day + spanDays && e.RepeatInfo.Exceptions.size() < kMaxExceptions)
            e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(day));
    report.Inexact("an all-day event of " + std::to_string(spanDays) + " days, held as an untimed entry repeating daily to "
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
    if (!MapRule(dueRule, DayOfDate(ruleStart.year, ruleStart.month, ruleStart.day)).Holdable)
        return false; // not even in its own zone
    // The rule's days are those of its zone: they move with the days the conversion into the
    // diary's zone moves its dates, which must be the same for every occurrence.
    const SeriesInZone inZone = FollowSeries(dueRule, ruleStart, importer.zone, importer.clockChanges);
    // A series that falls on other days, or at another time of day, in the diary's zone than its
    // first occurrence does is no rule the diary holds: a few occurrences become single entries,
    // each on its own day and at its own time.
    if (inZone.Few && (inZone.OtherDays || (inZone.OtherTime && e.ItemType == kTimed))) {
        expandedWhy = inZone.OtherDays ? "in the diary's zone its dates move by other days than its first's"
                                       : "in the diary's zone its time of day is not the same for every occurrence";
        return false;
    }
    icalrecurrencetype heldRule = dueRule;
    if (inZone.First.Days != 0) {
        char *text = icalrecurrencetype_as_string_r(&dueRule);
        const std::optional<std::string> moved =
            ShiftedRule(text, DayOfDate(ruleStart.year, ruleStart.month, ruleStart.day), inZone.First.Days);
        std::free(text);
        if (!moved && inZone.Few)
            return false;
        if (!moved) {
            report.Skip("in the diary's zone its dates move by a day, to days no rule of the diary holds");
            return true;
        }
        heldRule = icalrecurrencetype_from_string(moved->c_str());
    }
    const MappedRule mapped = MapRule(heldRule, start.Day);
    if (!mapped.Holdable)
        return false;
    const std::optional<int> last = LastDayOf(dueRule, ruleStart);
    if (!last)
        return false;
    if (*last != kNoDate && *last < start.Day) {
        report.Skip("its rule ends before it begins" + RulesNote());
        return true;
    }
    // RDATEs beside the rule are single entries of their own, but for those on a day and at the
    // time of the rule, or excluded.
    const std::optional<std::vector<LocalMoment>> extra = ExtraMoments();
    if (!extra || (!extra->empty() && startsBefore != 0))
        return false;
    const DiaryEntry held = Repeating(mapped.Block, *last);
    const auto key = [this](const LocalMoment &m) { return std::pair(m.Day, e.ItemType == kTimed ? m.Minutes : 0); };
    std::set<std::pair<int, int>> seen{key(start)};
    std::vector<LocalMoment> singles;
    for (const LocalMoment &m : *extra) {
        if (m.Day < 0 || m.Day > kLastDiaryDay)
            return false;
        const bool onRule = OccursOn(m.Day, held) && (e.ItemType != kTimed || m.Minutes == start.Minutes);
        if (!IsExcluded(m) && !onRule && seen.insert(key(m)).second)
            singles.push_back(m);
    }
    if (singles.size() > static_cast<std::size_t>(kMaxExpandedOccurrences))
        return false;
    AddRepeating(mapped.Block, *last, inZone, singles);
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

// The entry with `block` as its rule to the day `last`, without disabled dates yet.
DiaryEntry ComponentReader::Repeating(const RepeatBlock &block, int last) const
{
    DiaryEntry held = e;
    held.RepeatInfo = block;
    held.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(std::min(last, static_cast<int>(kNoDate)));
    held.RepeatInfo.RepeatEntryType = e.ItemType;
    held.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    return held;
}

// The item's RDATEs as local moments, each in its own zone; nullopt when one is a period, which
// the diary cannot hold.
std::optional<std::vector<LocalMoment>> ComponentReader::ExtraMoments() const
{
    std::vector<LocalMoment> moments;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_RDATE_PROPERTY)) {
        icaldatetimeperiodtype extra = icalproperty_get_rdate(p);
        if (icaltime_is_null_time(extra.time))
            return std::nullopt;
        extra.time.zone = ZoneOfValue(p, extra.time);
        moments.push_back(Local(extra.time));
    }
    return moments;
}

// The zone of an EXDATE's or RDATE's time `t`: its own TZID's, UTC, or, for a time without
// either, DTSTART's (the two are compared with the rule's instances in that zone).
const icaltimezone *ComponentReader::ZoneOfValue(icalproperty *p, icaltimetype t) const
{
    if (t.is_date)
        return nullptr;
    if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
        return ZoneNamed(icalcomponent_get_parent(item), icalparameter_get_tzid(tzid));
    if (icaltime_is_utc(t))
        return icaltimezone_get_utc_timezone();
    return dtstart.zone;
}

// Adds the entry with its rule; `extra` are occurrences beside the rule, each a single entry.
void ComponentReader::AddRepeating(const RepeatBlock &block, int last, const SeriesInZone &inZone,
                                   const std::vector<LocalMoment> &extra)
{
    const DiaryEntry plain = e;
    e = Repeating(block, last);
    RepeatBlock &r = e.RepeatInfo;
    for (const int day : excluded)
        if (day >= 0 && day <= kLastDiaryDay && (OccursOn(day, e) || OccursOn(day + lead, e)) &&
            r.Exceptions.size() < kMaxExceptions)
            r.Exceptions.push_back(static_cast<std::uint16_t>(day));
    if (r.Exceptions.size() == kMaxExceptions)
        report.Inexact("more than 255 excluded dates; the first 255 are kept");
    if (e.ItemType == kTimed)
        if (const std::optional<std::string> note = ClockChangeNote(inZone))
            report.Inexact(*note);
    importer.Add(e);
    const bool startOnRule = OccursOn(start.Day, e);
    e = plain;
    if (!startOnRule && !excluded.count(start.Day - lead)) {
        importer.Add(e);
        report.Expanded("DTSTART is not a day of its rule; added as a single entry too");
    }
    for (const LocalMoment &m : extra)
        AddSingle(m);
    if (!extra.empty())
        report.Expanded(std::to_string(extra.size()) + " RDATE(s) beside its rule, added as single entries");
}

// The diary cannot hold the rules: they are expanded into single entries when the instances are few.
void ComponentReader::AddExpanded(const std::vector<icalrecurrencetype> &rules)
{
    for (icalrecurrencetype rule : rules)
        if (rule.count <= 0 && icaltime_is_null_time(rule.until)) {
            const char *text = icalrecurrencetype_as_string(&rule);
            report.Skip(std::string(spanDays > 1 ? "an endless rule of an all-day event of " + std::to_string(spanDays) + " days"
                                                 : "an endless rule the diary cannot hold") +
                        " (" + std::string(text != nullptr ? text : "?") + ")");
            return;
        }
    const std::optional<std::vector<LocalMoment>> kept = MomentsOf(rules);
    if (!kept)
        return;
    for (const LocalMoment &m : *kept)
        AddSingle(m);
    const std::string count = std::to_string(kept->size()) + " single entries";
    report.Expanded(spanDays > 1 ? "a repeating all-day event of " + std::to_string(spanDays) + " days, added as " + count +
                                       ", one for each day it covers"
                        : !expandedWhy.empty() ? expandedWhy + ", so it is added as " + count
                                 : "a rule the diary cannot hold, added as " + count);
}

// One occurrence, at `m`, as a single entry.
void ComponentReader::AddSingle(const LocalMoment &m)
{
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

// The instances of the rules (or DTSTART without one) and the RDATEs, each once and none
// excluded, an all-day event's as each day it covers; nullopt, having skipped the component,
// when they cannot all be single entries.
std::optional<std::vector<LocalMoment>> ComponentReader::MomentsOf(const std::vector<icalrecurrencetype> &rules)
{
    std::vector<LocalMoment> moments;
    for (const icalrecurrencetype &rule : rules) {
        // A rule of days or longer without BYHOUR, BYMINUTE or BYSECOND gives each instance
        // DTSTART's time of day. libical, once an instance fell in an hour the clock skips, gives
        // the later ones its time after the change, so the time is put back here.
        const bool startsTime = rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE &&
                                rule.freq != ICAL_HOURLY_RECURRENCE && rule.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                                rule.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                                rule.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX;
        icalrecur_iterator *it = icalrecur_iterator_new(rule, dtstart);
        for (int n = 0, steps = 0; it != nullptr && steps < kMaxExpansionSteps && n <= kMaxExpandedOccurrences * 2; ++steps, ++n) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            if (startsTime && !t.is_date) {
                t.hour = dtstart.hour;
                t.minute = dtstart.minute;
                t.second = dtstart.second;
            }
            t.zone = dtstart.zone;
            moments.push_back(Local(t));
        }
        if (it != nullptr)
            icalrecur_iterator_free(it);
    }
    if (rules.empty())
        moments.push_back(start);
    const std::optional<std::vector<LocalMoment>> extra = ExtraMoments();
    if (!extra) {
        report.Skip("an RDATE period the diary cannot hold" + RulesNote());
        return std::nullopt;
    }
    moments.insert(moments.end(), extra->begin(), extra->end());
    // A date given twice (an RDATE equal to DTSTART or to an instance of a rule, or days that
    // two occurrences of an all-day event cover) counts once.
    std::vector<LocalMoment> kept;
    std::set<std::pair<int, int>> seen;
    const int days = std::max(spanDays, 1);
    for (const LocalMoment &m : moments)
        if (!IsExcluded(m))
            for (int day = m.Day; day < m.Day + days && kept.size() <= kMaxExpandedOccurrences; ++day)
                if (seen.insert({day, m.Minutes}).second)
                    kept.push_back({day, m.Minutes});
    if (kept.size() > static_cast<std::size_t>(kMaxExpandedOccurrences)) {
        report.Skip("a rule the diary cannot hold, with more than " + std::to_string(kMaxExpandedOccurrences) +
                    (spanDays > 1 ? " days in all" : " occurrences") + RulesNote());
        return std::nullopt;
    }
    for (const LocalMoment &m : kept)
        if (m.Day < 0 || m.Day > kLastDiaryDay) {
            report.Skip("an occurrence outside the diary's dates" + RulesNote());
            return std::nullopt;
        }
    return kept;
}

void Importer::Import(icalcomponent *item, const std::vector<std::string> &unread, bool alone)
{
    const int before = already;
    const int added = result.Report.Done;
    ComponentReader reader(*this, item);
    reader.Read(unread, alone);
    const int found = already - before;
    const std::string uid = PropertyText(item, ICAL_UID_PROPERTY);
    const std::string summary = PropertyText(item, ICAL_SUMMARY_PROPERTY);
    if (found > 0)
        ItemReport(result.Report, uid, summary).AlreadyInDiary(found);
    // One that gave nothing, has no DTSTART and lost a property to a parse error was skipped for
    // that very loss; one skipped for a reason of its own was read.
    const bool lostStart = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY) == nullptr;
    if (found > 0 || result.Report.Done > added || unread.empty() || !lostStart)
        anyRead = true;
    else
        for (const std::string &error : unread)
            unreadable.push_back(uid + " \"" + summary + "\": " + error);
    // A changed occurrence of a series is an entry of its own, read after the series.
    for (icalcomponent *occurrence : reader.ChangedOccurrences)
        Import(occurrence, {}, true);
}

void Importer::ReadCalendar(icalcomponent *calendar)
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
        const std::string id = PropertyText(item, ICAL_UID_PROPERTY);
        if (icalcomponent_get_first_property(item, ICAL_RECURRENCEID_PROPERTY) != nullptr)
            overrides[id].push_back(item);
        else
            series.insert(id);
    }
    // What libical could not read is told with the entry it belongs to, and the rest read.
    for (icalcomponent *item : items)
        Import(item, TakeParseErrors(item));
    for (const std::string &error : TakeParseErrors(calendar)) {
        unreadable.push_back("the calendar: " + error);
        ItemReport(result.Report, "", "(the calendar)").Inexact("a line that could not be read was left out (" + error + ")");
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
    icalcomponent *root = ParseCalendarText(text);
    const std::vector<icalcomponent *> calendars = CalendarsOf(root);
    if (calendars.empty()) {
        if (root != nullptr)
            icalcomponent_free(root);
        result.Error = "the file is not one iCalendar VCALENDAR";
        return result;
    }
    result.TodoListNames = todoListNames;
    Importer importer(result, options);
    importer.newDiary = todoListNames.empty();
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
    const std::vector<std::string> written = WrittenSummaries(text);
    std::size_t item = 0;
    for (icalcomponent *calendar : calendars)
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c != nullptr;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
            if ((icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT || icalcomponent_isa(c) == ICAL_VTODO_COMPONENT) &&
                item < written.size())
                importer.writtenSummaries[c] = written[item++];
    for (icalcomponent *calendar : calendars) {
        DropImplausibleZones(calendar, result.Report);
        UseSystemZones(calendar, result.Report);
        NoteTimesOutsideFileZones(calendar, result.Report);
        ShareIdenticalZones(calendar);
        importer.ReadCalendar(calendar);
    }
    icalcomponent_free(root);
    if (result.TodoListNames.empty())
        result.TodoListNames = {kDefaultTodoList};
    // A file with errors of which nothing at all could be read is refused as a whole, with what
    // could not be read; its report still tells each component. A file whose events were all
    // skipped, or are all in the diary already, was read and is not refused.
    if (!importer.anyRead && !importer.unreadable.empty()) {
        std::string what;
        for (const std::string &line : importer.unreadable)
            what += (what.empty() ? "" : "; ") + line;
        result.Error = "the file is not valid iCalendar: nothing in it could be read (" + what + ")";
        result.Entries.clear();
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

std::optional<std::string> ItemUid(std::string_view text)
{
    const std::string copy(text);
    icalcomponent *root = icalparser_parse_string(copy.c_str());
    if (root == nullptr)
        return std::nullopt;
    std::optional<std::string> uid;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c != nullptr && !uid;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
            continue;
        if (const char *value = icalcomponent_get_uid(c); value != nullptr && *value != '\0')
            uid = value;
    }
    if (!uid && (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT || icalcomponent_isa(root) == ICAL_VTODO_COMPONENT))
        if (const char *value = icalcomponent_get_uid(root); value != nullptr && *value != '\0')
            uid = value;
    icalcomponent_free(root);
    return uid;
}

} // namespace tessaryn::exchange
