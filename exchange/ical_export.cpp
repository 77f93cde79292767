#include "exchange/ical_export.h"

#include "data/ansi_text.h"
#include "engine/alarm_scan.h"
#include "engine/repeat_rules.h"
#include "exchange/ical_calendar.h"
#include "exchange/memo_text.h"

#include <libical/ical.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace tessaryn::exchange {

namespace {

constexpr const char *kWeekdayCodes[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 1469598103934665603ULL)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

icaltimetype DateValue(int day)
{
    const CivilDate date = DateOfDay(day);
    icaltimetype t = icaltime_null_date();
    t.year = date.Year;
    t.month = date.Month;
    t.day = date.Day;
    return t;
}

icaltimetype LocalTimeValue(int day, int minutes)
{
    icaltimetype t = icaltime_null_time();
    const CivilDate date = DateOfDay(day + minutes / 1440);
    t.year = date.Year;
    t.month = date.Month;
    t.day = date.Day;
    t.hour = (minutes % 1440) / 60;
    t.minute = minutes % 60;
    t.is_date = 0;
    return t;
}

std::string RuleDate(int day, bool timed, int startMinutes)
{
    const CivilDate d = DateOfDay(day);
    char text[32];
    if (timed)
        std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", d.Year, d.Month, d.Day, startMinutes / 60,
                      startMinutes % 60);
    else
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.Year, d.Month, d.Day);
    return text;
}

std::uint8_t RuleByte(const RepeatBlock &r, std::size_t k)
{
    return k < r.RepeatDays.size() ? static_cast<std::uint8_t>(r.RepeatDays[k]) : 0;
}

std::string WeekdayList(std::uint8_t mask, const char *position)
{
    std::string list;
    for (int w = 0; w < 7; ++w)
        if (mask & (1U << w))
            list += (list.empty() ? "" : ",") + std::string(position) + kWeekdayCodes[w];
    return list;
}

struct RuleText {
    std::string Text;    // the RRULE value; empty when the rule selects no day
    std::string Inexact; // why it is not exact, if it is not
};

// The RRULE of a repeating entry. The diary's five kinds map onto the RFC's frequencies one to
// one; what the editor cannot produce (several days of the month, a "last" byte beside another
// week) is mapped where the RFC can say the same and reported where it cannot.
RuleText MakeRule(const DiaryEntry &e, bool timed)
{
    const RepeatBlock &r = e.RepeatInfo;
    const int interval = r.RepeatInterval + 1;
    std::string rule;
    RuleText out;
    switch (r.Kind()) {
    case kDaily: rule = "FREQ=DAILY"; break;
    case kWeekly: {
        const std::uint8_t mask = RuleByte(r, 0) & 0x7F;
        if (mask == 0)
            return out;
        const int weekStart = RuleByte(r, 1) <= 6 ? RuleByte(r, 1) : 0;
        rule = "FREQ=WEEKLY;BYDAY=" + WeekdayList(mask, "") + ";WKST=" + kWeekdayCodes[weekStart];
        break;
    }
    case kMonthlyByDate: {
        std::string days;
        for (int d = 1; d <= 31; ++d)
            if (RuleByte(r, static_cast<std::size_t>((d - 1) / 8)) & (1U << ((d - 1) % 8)))
                days += (days.empty() ? "" : ",") + std::to_string(d);
        if (days.empty())
            return out;
        rule = "FREQ=MONTHLY;BYMONTHDAY=" + days;
        break;
    }
    case kMonthlyByDay: {
        const CompiledRule compiled = CompileRule(e);
        if (compiled.PatternWeek < 0 && compiled.LastDay < 0)
            return out;
        if (compiled.PatternWeek == 5 || compiled.PatternWeek < 0) {
            // Week 5 (days 29..31) and the last seven days' week 4 together are the last such
            // weekday of the month.
            rule = "FREQ=MONTHLY;BYDAY=-1" + std::string(kWeekdayCodes[compiled.LastDay]);
            if (compiled.PatternWeek < 0)
                out.Inexact = "a \"last\" weekday on day 22..28 only, a rule byte pattern the editor cannot produce; "
                              "exported as the last weekday of the month";
        } else {
            rule = "FREQ=MONTHLY;BYDAY=" + std::to_string(compiled.PatternWeek) + kWeekdayCodes[compiled.PatternDay];
            if (compiled.LastDay >= 0)
                out.Inexact = "a weekday of a numbered week and a \"last\" weekday together, a rule byte pattern the "
                              "editor cannot produce; the \"last\" part is not exported";
        }
        // The diary repeats on the first weekday set in the five bytes (and the lowest of the
        // "last" byte) only: any further one is none of its days, and is not exported either.
        int set = 0;
        for (std::size_t k = 0; k < 5; ++k)
            set += std::popcount(static_cast<unsigned>(RuleByte(r, k) & 0x7F));
        const int used = 1 + (compiled.LastDay >= 0 && compiled.PatternWeek >= 0 && compiled.PatternWeek < 5 ? 1 : 0);
        if (set > used)
            out.Inexact += std::string(out.Inexact.empty() ? "" : "; ") + "more than one weekday of the month, a rule byte "
                           "pattern the editor cannot produce; the diary repeats on the first only, and only that one "
                           "is exported";
        break;
    }
    case kYearly: rule = "FREQ=YEARLY"; break;
    default: return out;
    }
    if (interval > 1)
        rule += ";INTERVAL=" + std::to_string(interval);
    const int last = r.RepeatEnd == 0 ? kZeroRepeatEnd : r.RepeatEnd;
    if (r.RepeatEnd != kNoDate)
        rule += ";UNTIL=" + RuleDate(last, timed, timed ? e.StartTime : 0);
    out.Text = rule;
    return out;
}

std::string Hex(const std::string &bytes)
{
    static const char *digits = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

// The fields iCalendar has no property for, as "name=value" words.
std::string DiaryFields(const DiaryEntry &e, int lostWarning)
{
    std::string f = "type=" + std::to_string(e.ItemType);
    if (e.ItemType != kTimed)
        f += " slot=" + std::to_string(e.SlotTime);
    if (e.ItemType == kAnniversary)
        f += " base=" + std::to_string(e.AnniBaseYear) + " display=" + std::to_string(e.AnniDisplay);
    if (e.ItemType == kTodo)
        f += " due-display=" + std::to_string(e.TodoPriority >> 4) + " extra=" + std::to_string(e.TodoExtra);
    if (lostWarning != 0)
        f += " warn=" + std::to_string(lostWarning);
    if (e.HasSymbol())
        f += " symbol=" + std::to_string(e.Symbol);
    f += " style=" + std::to_string(e.TextStyle);
    if (e.HasAlarm())
        f += " sound=" + Hex(e.AlarmSound.str());
    return f;
}

void AddProperty(icalcomponent *c, icalproperty *p) { icalcomponent_add_property(c, p); }

// Text as a TEXT value can hold it: each line end (CR LF, CR or LF) one LF, which libical
// writes as the escape \n; no other control character, since RFC 5545 has no way to write
// one (a tab stays). `dropped` counts the characters left out.
std::string TextValue(std::string_view text, int &dropped)
{
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            value += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (!IsDroppedControl(c)) {
            value += static_cast<char>(c);
        } else {
            ++dropped;
        }
    }
    return value;
}

// A text a calendar would show as nothing.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t\n") == std::string_view::npos; }

constexpr std::size_t kMaxLineOctets = 75;

// The calendar's content lines folded as RFC 5545 asks: at most 75 octets each before the CR LF,
// a fold being CR LF and one space, never inside a UTF-8 sequence. libical folds by itself but
// counts a line's own CR LF as content, so that a long line may get a fold between its CR and
// LF; its folds (CR LF and a space: no value holds a raw line end, see TextValue) are undone
// first.
std::string FoldedLines(std::string_view text)
{
    std::string unfolded;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t fold = text.find("\r\n ", at);
        unfolded.append(text.substr(at, fold == std::string_view::npos ? std::string_view::npos : fold - at));
        at = fold == std::string_view::npos ? text.size() : fold + 3;
    }
    std::string folded;
    std::string_view rest = unfolded;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find("\r\n"), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 2, rest.size()));
        std::size_t room = kMaxLineOctets;
        while (line.size() > room) {
            std::size_t cut = room;
            while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                --cut; // back to the first octet of the character
            folded.append(line.substr(0, cut));
            folded += "\r\n ";
            line.remove_prefix(cut);
            room = kMaxLineOctets - 1; // the space counts
        }
        folded.append(line);
        folded += "\r\n";
    }
    return folded;
}

// One diary entry written as a VEVENT or VTODO. Each step adds one kind of property to the
// component and tells the report what it could not carry exactly.
class EntryExporter {
public:
    EntryExporter(const DiaryStore &store, const DiaryEntry &e, std::string uid, ExchangeReport &report);

    // The component for the entry, stamped `stamp`; nullptr when its rule selects no day (the
    // report then lists it as skipped).
    icalcomponent *Build(icaltimetype stamp);

private:
    void Inexact(const std::string &why) { report.Inexact.push_back({uid, summary, why}); }

    bool MakeEntryRule();
    void MoveRuleByLead();
    void AddSummary(icalcomponent *item);
    void AddTimes(icalcomponent *item);
    void AddTodoDates(icalcomponent *item);
    void AddTodoPriority(icalcomponent *item);
    void AddTodoCategory(icalcomponent *item);
    void AddRule(icalcomponent *item);
    void AddDescription(icalcomponent *item);
    void AddAlarm(icalcomponent *item);
    void AddDiaryFields(icalcomponent *item);

    const DiaryStore &store;
    const DiaryEntry &e;
    const std::string uid;
    const std::string summary;
    ExchangeReport &report;
    const bool todo;
    const bool timed;
    int dropped = 0; // control characters left out of the texts
    const std::string title;
    RuleText rule;
    // The diary lists a repeating to-do `lead` days before each day of its rule, and that
    // day is its due date. The instances start where the diary lists them, so the rule is
    // moved back by the lead; where no RRULE says the moved days, the instances start on
    // their due dates and the lead travels in X-TESSARYN-FIELDS only.
    int lead = 0;
    int startsBefore = 0; // days DTSTART lies before the first day of the rule
    int startMinutes = 0; // of a timed entry
};

EntryExporter::EntryExporter(const DiaryStore &store, const DiaryEntry &e, std::string uid, ExchangeReport &report)
    : store(store), e(e), uid(std::move(uid)), summary(AnsiToUtf8(e.ItemText)), report(report),
      todo(e.ItemType == kTodo), timed(e.ItemType == kTimed), title(TextValue(summary, dropped))
{
}

icalcomponent *EntryExporter::Build(icaltimetype stamp)
{
    if (!MakeEntryRule())
        return nullptr;
    MoveRuleByLead();
    icalcomponent *item = todo ? icalcomponent_new_vtodo() : icalcomponent_new_vevent();
    AddProperty(item, icalproperty_new_uid(uid.c_str()));
    AddProperty(item, icalproperty_new_dtstamp(stamp));
    AddSummary(item);
    if (todo) {
        AddTodoDates(item);
        AddTodoPriority(item);
        AddTodoCategory(item);
    } else {
        AddTimes(item);
    }
    if (!e.IsActive())
        AddProperty(item, icalproperty_new_status(todo ? ICAL_STATUS_COMPLETED : ICAL_STATUS_CANCELLED));
    AddRule(item);
    AddDescription(item);
    AddAlarm(item);
    if (dropped > 0)
        Inexact(std::to_string(dropped) + " control character(s) that iCalendar text cannot hold left out");
    AddDiaryFields(item);
    return item;
}

// The entry's repeat rule as RRULE text, left empty for an entry that does not repeat; false
// when the rule selects no day.
bool EntryExporter::MakeEntryRule()
{
    if (!e.Repeats())
        return true;
    if (todo && e.ItemDate == kNoDate) {
        Inexact("an undated to-do cannot repeat; exported without its rule");
        return true;
    }
    rule = MakeRule(e, timed);
    if (rule.Text.empty()) {
        report.Skipped.push_back({uid, summary, "its repeat rule selects no day"});
        return false;
    }
    if (!rule.Inexact.empty())
        Inexact(rule.Inexact);
    return true;
}

void EntryExporter::MoveRuleByLead()
{
    if (todo && !rule.Text.empty() && e.DueDate != kNoDate)
        lead = static_cast<int>(e.DueDate) - e.ItemDate;
    if (lead == 0)
        return;
    if (const std::optional<std::string> moved = ShiftedRule(rule.Text, e.ItemDate, -lead)) {
        rule.Text = *moved;
        startsBefore = lead;
    } else {
        Inexact("warned " + std::to_string(lead) +
                " days before each due date, which no RRULE can say for this rule; each to-do starts on "
                "its due date");
    }
}

void EntryExporter::AddSummary(icalcomponent *item)
{
    // An empty SUMMARY is no text at all for most calendars; none says the same and comes
    // back as the empty text.
    if (!Blank(title))
        AddProperty(item, icalproperty_new_summary(title.c_str()));
    else if (!summary.empty())
        Inexact("a text of blanks only; exported without SUMMARY");
}

// An event's DTSTART and DTEND: floating local times, or the dates of an all-day event.
void EntryExporter::AddTimes(icalcomponent *item)
{
    if (!timed) {
        AddProperty(item, icalproperty_new_dtstart(DateValue(e.ItemDate)));
        AddProperty(item, icalproperty_new_dtend(DateValue(e.ItemDate + 1)));
        return;
    }
    startMinutes = std::min<int>(e.StartTime, 1439);
    if (e.StartTime > 1439)
        Inexact("a start time after 23:59; exported as 23:59");
    AddProperty(item, icalproperty_new_dtstart(LocalTimeValue(e.ItemDate, startMinutes)));
    AddProperty(item, icalproperty_new_dtend(LocalTimeValue(e.ItemDate, startMinutes + e.Duration)));
}

void EntryExporter::AddTodoDates(icalcomponent *item)
{
    // A repeating to-do is due on the days of its rule, from its first date on.
    const bool dueOnRule = !rule.Text.empty() && e.DueDate != kNoDate;
    const int start = e.ItemDate - startsBefore;
    const int due = dueOnRule ? e.ItemDate : e.DueDate;
    // A repeating to-do needs its DTSTART for the rule to start from, and an alarm for its
    // trigger to be relative to.
    if (e.ItemDate != kNoDate && (start != due || !rule.Text.empty() || e.HasAlarm()))
        AddProperty(item, icalproperty_new_dtstart(DateValue(start)));
    if (e.DueDate != kNoDate)
        AddProperty(item, icalproperty_new_due(DateValue(due)));
}

void EntryExporter::AddTodoPriority(icalcomponent *item)
{
    int priority = (e.TodoPriority & 15) + 1;
    if (priority > 9) {
        Inexact("priority " + std::to_string(priority) + " is above 9; exported as 9");
        priority = 9;
    }
    AddProperty(item, icalproperty_new_priority(priority));
}

void EntryExporter::AddTodoCategory(icalcomponent *item)
{
    // An unnamed list is no category; its to-dos are exported as those of a list with no
    // name record.
    if (e.TodoListIndex >= store.TodoListNames.size())
        return;
    const std::string list = TextValue(AnsiToUtf8(store.TodoListNames[e.TodoListIndex]), dropped);
    if (!Blank(list))
        AddProperty(item, icalproperty_new_categories(list.c_str()));
}

// The RRULE and the EXDATEs of the disabled dates.
void EntryExporter::AddRule(icalcomponent *item)
{
    if (rule.Text.empty())
        return;
    AddProperty(item, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.Text.c_str())));
    // A disabled date hides the line listed on it, so it excludes the instance that
    // starts there: for a to-do whose instances start on their due dates, the one due
    // `lead` days later.
    std::set<int> excluded;
    for (const std::uint16_t day : e.RepeatInfo.Exceptions)
        excluded.insert(day + lead - startsBefore);
    // The RFC counts DTSTART as the first instance; the diary's rule may not select its
    // first date, so such a date is excluded explicitly.
    if (!OccursOn(e.ItemDate, e))
        excluded.insert(e.ItemDate - startsBefore);
    for (const int day : excluded)
        AddProperty(item, icalproperty_new_exdate(timed ? LocalTimeValue(day, startMinutes) : DateValue(day)));
}

// The memo without its emphasis, after an anniversary's base year.
void EntryExporter::AddDescription(icalcomponent *item)
{
    std::string description;
    if (e.ItemType == kAnniversary && e.AnniBaseYear != 0)
        description = "Base year: " + std::to_string(e.AnniBaseYear);
    if (e.HasMemo()) {
        const std::string memo = TextValue(AnsiToUtf8(MemoPlainText(e.MemoText.str())), dropped);
        if (!memo.empty())
            description += (description.empty() ? "" : "\n") + memo;
    }
    if (!description.empty())
        AddProperty(item, icalproperty_new_description(description.c_str()));
}

// A display VALARM with a trigger relative to DTSTART.
void EntryExporter::AddAlarm(icalcomponent *item)
{
    if (!e.HasAlarm())
        return;
    if (todo && e.ItemDate == kNoDate) {
        Inexact("the alarm of an undated to-do has no date to ring on; not exported");
        return;
    }
    const int daysBefore = AlarmDaysBefore(e.AlarmOffset);
    const int minutes = AlarmMinutes(e.AlarmOffset);
    icalcomponent *alarm = icalcomponent_new_valarm();
    AddProperty(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    AddProperty(alarm, icalproperty_new_description(Blank(title) ? "Reminder" : title.c_str()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    // The diary rings before the entry's first date, which for a moved to-do is its
    // first due date, after DTSTART.
    const int offsetMinutes = (startsBefore - daysBefore) * 1440 + minutes - startMinutes;
    trigger.duration = DurationOfSeconds(offsetMinutes * 60LL);
    AddProperty(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(item, alarm);
}

void EntryExporter::AddDiaryFields(icalcomponent *item)
{
    icalproperty *fields = icalproperty_new_x(DiaryFields(e, lead - startsBefore).c_str());
    icalproperty_set_x_name(fields, "X-TESSARYN-FIELDS");
    AddProperty(item, fields);
}

} // namespace

std::string EntryUid(const std::string &diaryPath, const DiaryEntry &entry, int sameBefore)
{
    std::uint64_t hash = Fnv1a(diaryPath);
    hash = Fnv1a(std::string(1, '\0') + std::to_string(entry.ItemType) + ":" + std::to_string(entry.ItemDate) + ":", hash);
    hash = Fnv1a(entry.ItemText, hash);
    char text[64];
    std::snprintf(text, sizeof text, "%016llx-%d@tessaryn", static_cast<unsigned long long>(hash), sameBefore);
    return text;
}

namespace {

icalcomponent *NewCalendar()
{
    icalcomponent *calendar = icalcomponent_new_vcalendar();
    AddProperty(calendar, icalproperty_new_version("2.0"));
    AddProperty(calendar, icalproperty_new_prodid("-//Tessaryn//Tessaryn diary//EN"));
    AddProperty(calendar, icalproperty_new_calscale("GREGORIAN"));
    return calendar;
}

icaltimetype StampOf(std::int64_t stampUtc)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(stampUtc), 0, icaltimezone_get_utc_timezone());
}

// The calendar's text, folded; the calendar is freed.
std::string TextOf(icalcomponent *calendar)
{
    char *text = icalcomponent_as_ical_string_r(calendar);
    std::string folded = FoldedLines(text != nullptr ? text : "");
    std::free(text);
    icalcomponent_free(calendar);
    return folded;
}

} // namespace

ExportResult ExportCalendar(const DiaryStore &store, const ExportOptions &options)
{
    ExportResult result;
    icalcomponent *calendar = NewCalendar();
    const icaltimetype stamp = StampOf(options.StampUtc);
    std::map<std::tuple<int, int, std::string>, int> seen;
    for (const DiaryEntry &e : store.Entries) {
        if (!e.IsEntry())
            continue;
        const int sameBefore = seen[{e.ItemType, e.ItemDate, e.ItemText.str()}]++;
        EntryExporter exporter(store, e, EntryUid(options.DiaryPath, e, sameBefore), result.Report);
        if (icalcomponent *item = exporter.Build(stamp)) {
            icalcomponent_add_component(calendar, item);
            ++result.Report.Done;
        }
    }
    result.Text = TextOf(calendar);
    return result;
}

ExportResult ExportEntry(const DiaryStore &store, const DiaryEntry &entry, const std::string &uid, std::int64_t stampUtc)
{
    ExportResult result;
    if (!entry.IsEntry())
        return result;
    EntryExporter exporter(store, entry, uid, result.Report);
    icalcomponent *item = exporter.Build(StampOf(stampUtc));
    if (item == nullptr)
        return result;
    icalcomponent *calendar = NewCalendar();
    icalcomponent_add_component(calendar, item);
    ++result.Report.Done;
    result.Text = TextOf(calendar);
    return result;
}

DiaryEntry ExchangedPart(DiaryEntry e)
{
    e.FilePos = 0;
    e.RecordIndex = 0;
    e.MemoText = e.HasMemo() ? MemoPlainText(e.MemoText.str()) : "";
    e.ItemFlags &= 0x1F;
    if (!e.HasMemo())
        e.ItemFlags |= 1U << kFlagNoMemo;
    if (!e.HasAlarm()) {
        e.AlarmOffset = 0;
        e.AlarmSound.clear();
    }
    if (!e.HasSymbol())
        e.Symbol = 'X';
    if (!e.Repeats())
        e.RepeatInfo = {};
    if (e.ItemType == kTimed)
        e.SlotTime = 0;
    if (e.ItemType != kTodo)
        e.DueDate = 0;
    e.RepeatInfo.RepeatOwner = 0;
    if (e.RepeatInfo.RepeatEnd == 0)
        e.RepeatInfo.RepeatEnd = kZeroRepeatEnd;
    return e;
}

} // namespace tessaryn::exchange
