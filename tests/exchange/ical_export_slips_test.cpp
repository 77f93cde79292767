// The export as other calendars read it: a repeating to-do starts and falls due where the diary
// lists it and says it is due, no TEXT value is empty, and the lines are folded by octets with
// no control character in them.

#include "data/ansi_text.h"
#include "engine/alarm_scan.h"
#include "engine/day_listing.h"
#include "engine/line_text.h"
#include "engine/repeat_rules.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn::exchange {
namespace {

constexpr std::int64_t kStamp = 1'800'000'000;
// libical 3.0 iterates no further than 2037, so the days compared end before.
constexpr int kLastCheckedDay = 24472; // 31 December 2036

int Day(int year, int month, int day) { return DayOfDate(year, month, day); }

DiaryEntry Entry(std::uint8_t type, int date, std::string text = "Pay the rent")
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemFlags = static_cast<std::uint8_t>((1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) |
                                            (1U << kFlagNoMemo));
    e.Symbol = 'X';
    e.SlotTime = kNoSlot;
    e.ItemDate = static_cast<std::uint16_t>(date);
    e.ItemText = text;
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    e.AlarmArmed = 1;
    return e;
}

DiaryEntry Todo(int warnFrom, int due)
{
    DiaryEntry e = Entry(kTodo, warnFrom);
    e.DueDate = static_cast<std::uint16_t>(due);
    e.TodoPriority = 2;
    return e;
}

struct Rule {
    Rule(int kind, int interval = 1, std::string days = {}, int end = kNoDate, std::vector<int> disabled = {})
        : Kind(kind), Interval(interval), Days(std::move(days)), End(end), Disabled(std::move(disabled))
    {
    }
    int Kind;
    int Interval;
    std::string Days; // the rule bytes
    int End;
    std::vector<int> Disabled;
};

DiaryEntry Repeating(DiaryEntry e, const Rule &rule)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    e.RepeatInfo.RepeatKind = static_cast<std::uint8_t>(rule.Kind);
    e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(rule.Interval - 1);
    e.RepeatInfo.RepeatDays = rule.Days;
    e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(rule.End);
    e.RepeatInfo.RepeatEntryType = e.ItemType;
    for (const int day : rule.Disabled)
        e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(day));
    return e;
}

// Rule bytes: weekdays from Monday = bit 0 and the week start; a day of the month; a weekday of
// week 1..4, or of week 5 with the "last" byte (5).
std::string Weekly(std::uint8_t weekdays, char weekStart) { return {static_cast<char>(weekdays), weekStart}; }
std::string OnDay(int day)
{
    std::string bytes(4, '\0');
    bytes[static_cast<std::size_t>((day - 1) / 8)] = static_cast<char>(1U << ((day - 1) % 8));
    return bytes;
}
std::string OnWeekday(int week, int weekday)
{
    std::string bytes(5, '\0');
    bytes[static_cast<std::size_t>(std::min(week, 5) - 1)] = static_cast<char>(1U << weekday);
    return bytes;
}

DiaryStore StoreOf(const std::vector<DiaryEntry> &entries, std::vector<std::string> lists = {"Todo", "Work"})
{
    DiaryStore store;
    store.TodoListNames = std::move(lists);
    std::vector<DiaryEntry> all = entries;
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i].RecordIndex = static_cast<std::uint32_t>(i);
    all.emplace_back();
    store.Entries = std::move(all);
    return store;
}

ExportResult Export(const std::vector<DiaryEntry> &entries, std::vector<std::string> lists = {"Todo", "Work"})
{
    return ExportCalendar(StoreOf(entries, std::move(lists)), {"/diaries/home.ivr", kStamp});
}

std::string Reasons(const ExchangeReport &report)
{
    std::string text;
    for (const ReportLine &line : report.Inexact)
        text += line.Reason + "\n";
    return text;
}

int DayOf(icaltimetype t) { return DayOfDate(t.year, t.month, t.day); }

// The first VTODO or VEVENT of an exported calendar, read back by libical.
class Parsed {
public:
    explicit Parsed(const std::string &text) : root_(icalparser_parse_string(text.c_str()))
    {
        item_ = icalcomponent_get_first_component(root_, ICAL_VTODO_COMPONENT);
        if (item_ == nullptr)
            item_ = icalcomponent_get_first_component(root_, ICAL_VEVENT_COMPONENT);
    }
    ~Parsed() { icalcomponent_free(root_); }
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;

    icalcomponent *Item() const { return item_; }
    bool Has(icalproperty_kind kind) const { return icalcomponent_get_first_property(item_, kind) != nullptr; }
    std::string Rule() const
    {
        icalproperty *p = icalcomponent_get_first_property(item_, ICAL_RRULE_PROPERTY);
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        char *text = icalrecurrencetype_as_string_r(&rule);
        std::string copy = text;
        std::free(text);
        return copy;
    }

    // Each instance's start and due day, as an iCalendar reader expands them: the RRULE from
    // DTSTART less the EXDATEs, each due as long after its start as DUE is after DTSTART.
    std::vector<std::pair<int, int>> Instances() const
    {
        const icaltimetype start = icalcomponent_get_dtstart(item_);
        const int length = DayOf(icalcomponent_get_due(item_)) - DayOf(start);
        std::set<int> excluded;
        for (icalproperty *p = icalcomponent_get_first_property(item_, ICAL_EXDATE_PROPERTY); p != nullptr;
             p = icalcomponent_get_next_property(item_, ICAL_EXDATE_PROPERTY))
            excluded.insert(DayOf(icalproperty_get_exdate(p)));
        std::vector<std::pair<int, int>> instances;
        icalproperty *p = icalcomponent_get_first_property(item_, ICAL_RRULE_PROPERTY);
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            const int day = DayOf(t);
            if (day > kLastCheckedDay)
                break;
            if (!excluded.count(day))
                instances.emplace_back(day, day + length);
        }
        icalrecur_iterator_free(it);
        return instances;
    }

private:
    icalcomponent *root_;
    icalcomponent *item_ = nullptr;
};

// Each day the diary lists a repeating to-do on, with the day of its rule it is listed for
// (the due date), `lead` days later.
std::vector<std::pair<int, int>> DiaryListing(const DiaryEntry &e)
{
    std::vector<std::pair<int, int>> listed;
    const int lead = e.DueDate - e.ItemDate;
    for (int d = e.ItemDate - std::abs(lead); d <= kLastCheckedDay; ++d)
        if (TodoShownOn(e, d, 0, kDayViewTarget) && !IsDisabledOn(e, d))
            listed.emplace_back(d, d + lead);
    return listed;
}

// The same to-dos starting on their due dates, as the export gives them when no RRULE can say
// the warning.
std::vector<std::pair<int, int>> DueDays(const DiaryEntry &e)
{
    std::vector<std::pair<int, int>> days;
    for (const auto &[listed, due] : DiaryListing(e))
        if (due <= kLastCheckedDay)
            days.emplace_back(due, due);
    return days;
}

TEST(IcalExportTodo, RepeatingTodosStartWhereTheDiaryListsThemAndFallDueWhenItSays)
{
    struct Row {
        const char *name;
        DiaryEntry entry;
        int firstStart;   // the first instance, as a reader shows it
        int firstDue;
        bool warningKept; // false: no RRULE says the moved days, so the instances start when due
    };
    const int may28 = Day(2027, 5, 28);
    const Row rows[] = {
        {"monthly on the 28th, warned 9 days: listed 19 May 2027, due 28 May",
         Repeating(Todo(may28, may28 + 9), {kMonthlyByDate, 1, OnDay(28)}), Day(2027, 5, 19), may28, true},
        {"every 10 days, warned 3", Repeating(Todo(may28, may28 + 3), {kDaily, 10}), may28 - 3, may28, true},
        {"Monday and Thursday of every 2nd week from Sunday, warned 2, until 2028",
         Repeating(Todo(Day(2027, 5, 27), Day(2027, 5, 29)), {kWeekly, 2, Weekly(0x09, 6), Day(2028, 1, 1)}),
         Day(2027, 5, 25), Day(2027, 5, 27), true},
        {"monthly on the 2nd, warned 5: listed in the month before",
         Repeating(Todo(Day(2027, 6, 2), Day(2027, 6, 7)), {kMonthlyByDate, 1, OnDay(2)}), Day(2027, 5, 28),
         Day(2027, 6, 2), true},
        {"on the 3rd of every 3rd month, first date on the 10th, warned 2",
         Repeating(Todo(Day(2027, 1, 10), Day(2027, 1, 12)), {kMonthlyByDate, 3, OnDay(3)}), Day(2027, 4, 1),
         Day(2027, 4, 3), true},
        {"3rd Tuesday, warned 4: the Friday of days 11..17",
         Repeating(Todo(Day(2027, 6, 15), Day(2027, 6, 19)), {kMonthlyByDay, 1, OnWeekday(3, 1)}), Day(2027, 6, 11),
         Day(2027, 6, 15), true},
        {"last Friday of every 2nd month, warned 7: the last Friday but one",
         Repeating(Todo(Day(2027, 5, 28), Day(2027, 6, 4)), {kMonthlyByDay, 2, OnWeekday(5, 4)}), Day(2027, 5, 21),
         Day(2027, 5, 28), true},
        {"yearly on 25 December, warned 30", Repeating(Todo(Day(2027, 12, 25), Day(2028, 1, 24)), {kYearly}),
         Day(2027, 11, 25), Day(2027, 12, 25), true},
        {"weekly on Friday, a listed day and a due day disabled",
         Repeating(Todo(may28, may28 + 2), {kWeekly, 1, Weekly(0x10, 0), kNoDate, {may28 + 7 - 2, may28 + 14}}),
         may28 - 2, may28, true},
        {"1st Monday of every 2nd month, warned 3",
         Repeating(Todo(Day(2027, 6, 7), Day(2027, 6, 10)), {kMonthlyByDay, 2, OnWeekday(1, 0)}),
         Day(2027, 6, 7), Day(2027, 6, 7), false},
        {"on the 3rd of every 3rd month, first date on the 10th, warned 4: listed in months the interval skips",
         Repeating(Todo(Day(2027, 1, 10), Day(2027, 1, 14)), {kMonthlyByDate, 3, OnDay(3)}), Day(2027, 4, 3),
         Day(2027, 4, 3), false},
        {"monthly on the 30th, warned 2",
         Repeating(Todo(Day(2027, 6, 30), Day(2027, 7, 2)), {kMonthlyByDate, 1, OnDay(30)}),
         Day(2027, 6, 30), Day(2027, 6, 30), false},
        {"yearly on 3 March, warned 5 across 29 February",
         Repeating(Todo(Day(2027, 3, 3), Day(2027, 3, 8)), {kYearly, 1, "", kNoDate, {Day(2028, 2, 27)}}),
         Day(2027, 3, 3), Day(2027, 3, 3), false},
    };
    for (const Row &row : rows) {
        const DiaryEntry &e = row.entry;
        const ExportResult exported = Export({e});
        ASSERT_EQ(StrictCheck(exported.Text), std::vector<std::string>{}) << row.name << "\n" << exported.Text;
        const Parsed parsed(exported.Text);
        const std::vector<std::pair<int, int>> instances = parsed.Instances();
        ASSERT_FALSE(instances.empty()) << row.name;
        EXPECT_EQ(instances.front(), std::pair(row.firstStart, row.firstDue)) << row.name << "\n" << exported.Text;
        const std::string lead = std::to_string(e.DueDate - e.ItemDate);
        const std::string reasons = Reasons(exported.Report);
        if (row.warningKept) {
            EXPECT_EQ(instances, DiaryListing(e)) << row.name << "\n" << exported.Text;
            EXPECT_EQ(reasons, "") << row.name;
            for (const auto &[start, due] : instances) // the note the diary shows on the day
                EXPECT_EQ(TodoOccurrence(e, start), due) << row.name;
        } else {
            EXPECT_EQ(instances, DueDays(e)) << row.name << "\n" << exported.Text;
            EXPECT_NE(reasons.find("warned " + lead + " days"), std::string::npos) << row.name << "\n" << reasons;
            EXPECT_NE(exported.Text.find(" warn=" + lead), std::string::npos) << row.name;
        }
    }
}

TEST(IcalExportTodo, AlarmRingsBeforeTheFirstDueDateAsInTheDiary)
{
    const int may28 = Day(2027, 5, 28);
    const int jan4 = Day(2030, 1, 4);
    struct Row {
        const char *name;
        DiaryEntry e;
        int daysBefore, minutes;
    };
    const Row rows[] = {
        {"monthly on the 28th, warned 9, two days before at 09:00",
         Repeating(Todo(may28, may28 + 9), {kMonthlyByDate, 1, OnDay(28)}), 2, 9 * 60},
        // DTSTART 40,000 days before the first due date: more seconds than an int holds.
        {"weekly, warned 40,000 days, on the day at 09:00", Repeating(Todo(jan4, jan4 + 40000), {kWeekly, 1, Weekly(0x10, 0)}),
         0, 9 * 60},
    };
    for (const Row &row : rows) {
        DiaryEntry e = row.e;
        e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoAlarm));
        e.AlarmOffset = MakeAlarmOffset(row.daysBefore, row.minutes);
        const ExportResult exported = Export({e});
        const Parsed parsed(exported.Text);
        icalcomponent *alarm = icalcomponent_get_first_component(parsed.Item(), ICAL_VALARM_COMPONENT);
        ASSERT_NE(alarm, nullptr) << row.name;
        const icaldurationtype d =
            icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)).duration;
        const long long seconds = (d.is_neg ? -1 : 1) * (((d.weeks * 7LL + d.days) * 24 + d.hours) * 3600 + d.minutes * 60LL + d.seconds);
        const icaltimetype start = icalcomponent_get_dtstart(parsed.Item());
        EXPECT_EQ(DayOf(start) * 1440LL + seconds / 60, (e.ItemDate - row.daysBefore) * 1440LL + row.minutes) << row.name;
        // And read back, the alarm is the diary's again.
        const ImportResult imported = ImportCalendar(exported.Text, {"Todo", "Work"});
        ASSERT_EQ(imported.Entries.size(), 1U) << row.name << "\n" << ReportText(imported.Report, true);
        EXPECT_TRUE(imported.Entries[0].HasAlarm()) << row.name << "\n" << ReportText(imported.Report, true);
        EXPECT_EQ(imported.Entries[0].AlarmOffset, e.AlarmOffset) << row.name;
    }
}

// libical 3.0.16 counts the weeks of a WEEKLY rule with INTERVAL > 1 from the wrong week when
// DTSTART is not one of the rule's days (see ical_exchange_test.cpp), and also, with a WKST other
// than Monday, in some cases where DTSTART lies after the Monday of its week and a day of the rule
// comes before it in that week (tried against RFC 5545 for every week start, set of days and
// weekday of DTSTART; all its errors are among these). Such an export, DTSTART `lead` days before
// the entry's first date, is not checked against libical.
bool LibicalMisplacesWeeks(const DiaryEntry &e, int lead)
{
    if (e.RepeatInfo.Kind() != kWeekly || e.RepeatInfo.RepeatInterval == 0)
        return false;
    if (!OccursOn(e.ItemDate, e))
        return true;
    const auto weekday = [lead](int diaryWeekday) { return ((diaryWeekday - lead) % 7 + 7) % 7; };
    const int weekStart = weekday(static_cast<unsigned char>(e.RepeatInfo.RepeatDays[1]));
    const int start = weekday(DayFieldsOf(e.ItemDate).Weekday);
    auto inWeek = [weekStart](int day) { return (day - weekStart + 7) % 7; };
    bool dayBefore = false;
    for (int w = 0; w < 7; ++w)
        if (((e.RepeatInfo.RepeatDays[0] >> w) & 1) != 0 && inWeek(weekday(w)) < inWeek(start))
            dayBefore = true;
    return weekStart != 0 && start < weekStart && dayBefore;
}

// Repeating to-dos of every kind, interval and lead 0..40: libical expands what the diary lists,
// or, where the report says the warning is not exported, the due dates; and the rule moved
// forward again, as an import must move it, is the diary's own.
TEST(IcalExportTodo, RandomRepeatingTodosExpandAsTheDiaryListsThem)
{
    std::mt19937 rng(20270519);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int kept = 0;
    int lost = 0;
    for (int round = 0; round < 300; ++round) {
        const int start = Day(2024, 1, 1) + pick(2000);
        const int lead = pick(3) == 0 ? 0 : pick(41);
        Rule rule(pick(5), pick(2) ? 1 : 1 + pick(6));
        if (pick(2))
            rule.End = start + pick(1500);
        switch (rule.Kind) {
        case kWeekly: rule.Days = Weekly(static_cast<std::uint8_t>(1 + pick(127)), static_cast<char>(pick(7))); break;
        case kMonthlyByDate: rule.Days = OnDay(1 + pick(31)); break;
        case kMonthlyByDay: rule.Days = OnWeekday(1 + pick(5), pick(7)); break;
        default: break;
        }
        DiaryEntry e = Repeating(Todo(start, start + lead), rule);
        for (int k = pick(3); k > 0; --k) { // disabled days of either kind: a listed day or a due day
            const int due = NextOccurrence(e, start + pick(300));
            e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(due - (pick(2) ? lead : 0)));
        }
        if (LibicalMisplacesWeeks(e, lead))
            continue;

        const ExportResult exported = Export({e});
        const Parsed parsed(exported.Text);
        const bool warningLost = !exported.Report.Inexact.empty();
        EXPECT_EQ(parsed.Instances(), warningLost ? DueDays(e) : DiaryListing(e))
            << "round " << round << "\n" << exported.Text;
        ++(warningLost ? lost : kept);

        // Moved forward by DUE - DTSTART, the rule is the one the to-do has without a warning.
        const int from = DayOf(icalcomponent_get_dtstart(parsed.Item()));
        const std::optional<std::string> back =
            ShiftedRule(parsed.Rule(), from, DayOf(icalcomponent_get_due(parsed.Item())) - from);
        DiaryEntry unwarned = e;
        unwarned.DueDate = e.ItemDate;
        EXPECT_EQ(back.value_or("none"), Parsed(Export({unwarned}).Text).Rule()) << "round " << round;
    }
    EXPECT_GT(kept, 150);
    EXPECT_GT(lost, 5);
}

TEST(IcalShiftedRule, MovesWhatKeepsItsPlaceAndRefusesTheRest)
{
    struct Row {
        const char *rule;
        int days;
        const char *moved; // "" when refused
    };
    const int start = Day(2027, 6, 15); // a Tuesday
    const Row rows[] = {
        {"FREQ=WEEKLY;BYDAY=MO,SU;WKST=SU", -2, "FREQ=WEEKLY;BYDAY=FR,SA;WKST=FR"},
        {"FREQ=MONTHLY;BYMONTHDAY=28", -27, "FREQ=MONTHLY;BYMONTHDAY=1"},
        {"FREQ=MONTHLY;BYMONTHDAY=1", -1, "FREQ=MONTHLY;BYMONTHDAY=-1"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", 1, "FREQ=MONTHLY;BYMONTHDAY=1"},
        {"FREQ=MONTHLY;BYDAY=3TU", -7, "FREQ=MONTHLY;BYDAY=2TU"},
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=11,12,13,14,15,16,17", 4, "FREQ=MONTHLY;BYDAY=3TU"},
        {"FREQ=MONTHLY;BYDAY=-1FR", -3, "FREQ=MONTHLY;BYDAY=TU;BYMONTHDAY=-10,-9,-8,-7,-6,-5,-4"},
        {"FREQ=DAILY;UNTIL=20280101", -3, "FREQ=DAILY;UNTIL=20271229"},
        {"FREQ=MONTHLY;BYMONTHDAY=29", -1, ""},   // not every month has the 29th
        {"FREQ=MONTHLY;BYMONTHDAY=1,28", -1, ""}, // one day moves into the month before, one not
        {"FREQ=MONTHLY;BYDAY=1MO", -3, ""},       // the 1st Monday's week moves across a month's start
        {"FREQ=MONTHLY;BYDAY=4MO", 7, ""},        // not every month has a 5th Monday
        {"FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1", -1, ""},
        {"FREQ=YEARLY", 260, ""}, // across 29 February, which some years have
        {"FREQ=DAILY;BYDAY=MO,FR", 1, "FREQ=DAILY;BYDAY=TU,SA"},
        {"FREQ=DAILY;BYDAY=1MO", 1, ""},
        {"FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=15", 16, "FREQ=YEARLY;BYMONTHDAY=1;BYMONTH=7"},
        {"FREQ=YEARLY;BYMONTH=6", -15, "FREQ=YEARLY;BYMONTH=5"},
        {"FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=15", 1, ""}, // not the date of DTSTART
        {"FREQ=YEARLY;BYMONTH=6,7", 1, ""},
        {"FREQ=YEARLY;BYMONTH=6;BYDAY=3TU", -7, "FREQ=YEARLY;BYDAY=2TU;BYMONTH=6"},
        {"FREQ=YEARLY;BYMONTH=6;BYDAY=-1TU", 7, "FREQ=YEARLY;BYDAY=1TU;BYMONTH=7"},
        {"FREQ=YEARLY;INTERVAL=2;BYMONTH=12;BYDAY=-1TU", 7, ""}, // its instances move into the next year, DTSTART not
        {"FREQ=MONTHLY;BYMONTH=6", 1, ""},
    };
    for (const Row &row : rows) {
        const std::optional<std::string> moved = ShiftedRule(row.rule, start, row.days);
        EXPECT_EQ(moved.value_or(""), row.moved) << row.rule << " by " << row.days;
    }
}

// A monthly rule by weekday repeats on the first weekday its bytes set (and the "last" byte's
// lowest): what else they set is none of the diary's days, not exported, and reported.
TEST(IcalExportRule, WeekdaysOfTheMonthTheDiaryDoesNotUseAreReported)
{
    const auto bytes = [](std::initializer_list<std::pair<int, int>> set) { // week 1..5, weekday
        std::string days(5, '\0');
        for (const auto &[week, weekday] : set)
            days[static_cast<std::size_t>(week - 1)] |= static_cast<char>(1U << weekday);
        return days;
    };
    struct Row {
        const char *name;
        std::string days;
        const char *rule;
        const char *reported; // a part of the report, or nullptr for none
    };
    const Row rows[] = {
        {"the first Monday", bytes({{1, 0}}), "BYDAY=1MO\r", nullptr},
        {"the last Sunday", bytes({{5, 6}}), "BYDAY=-1SU\r", nullptr},
        {"the first Monday and the third Wednesday", bytes({{1, 0}, {3, 2}}), "BYDAY=1MO\r", "more than one weekday of the month"},
        {"the first Monday and Tuesday", bytes({{1, 0}, {1, 1}}), "BYDAY=1MO\r", "the diary repeats on the first only"},
        {"the second Tuesday and the last Friday", bytes({{2, 1}, {5, 4}}), "BYDAY=2TU\r", "the \"last\" part is not exported"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ExportResult exported = Export({Repeating(Entry(kUntimed, Day(2027, 1, 4)), {kMonthlyByDay, 1, row.days})});
        EXPECT_NE(exported.Text.find(std::string("RRULE:FREQ=MONTHLY;") + row.rule), std::string::npos) << exported.Text;
        const std::string reasons = Reasons(exported.Report);
        if (row.reported) {
            EXPECT_NE(reasons.find(row.reported), std::string::npos) << reasons;
        } else {
            EXPECT_EQ(reasons, "");
        }
    }
}

// Texts with nothing to show: the property is left out (so an empty text comes back empty),
// a text of blanks is reported, and the other texts are exported as they are.
TEST(IcalExportText, NoEmptyTextValue)
{
    struct Row {
        const char *name;
        std::string text;
        std::string list;
        bool summary;    // SUMMARY written
        bool categories; // CATEGORIES written
        bool reported;
    };
    const Row rows[] = {
        {"empty text, unnamed list", "", "", false, false, false},
        {"blanks, list of blanks", "  \t ", "   ", false, false, true},
        {"a control character only", "\x07", "Work", false, true, true},
        {"a text and a list", "Rent", "Work", true, true, false},
    };
    for (const Row &row : rows) {
        DiaryEntry todo = Todo(Day(2027, 5, 19), Day(2027, 5, 28));
        todo.ItemText = row.text;
        todo.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoAlarm));
        const ExportResult exported = Export({todo}, {row.list});
        EXPECT_EQ(StrictCheck(exported.Text), std::vector<std::string>{}) << row.name;
        for (const char *property : {"\nSUMMARY:\r", "\nCATEGORIES:\r", "\nDESCRIPTION:\r"})
            EXPECT_EQ(exported.Text.find(property), std::string::npos) << row.name << "\n" << exported.Text;
        const Parsed parsed(exported.Text);
        EXPECT_EQ(parsed.Has(ICAL_SUMMARY_PROPERTY), row.summary) << row.name;
        EXPECT_EQ(parsed.Has(ICAL_CATEGORIES_PROPERTY), row.categories) << row.name;
        EXPECT_EQ(exported.Report.Inexact.empty(), !row.reported) << row.name << "\n" << Reasons(exported.Report);

        const ImportResult imported = ImportCalendar(exported.Text, {row.list});
        ASSERT_EQ(imported.Entries.size(), 1U) << row.name;
        if (!row.reported) {
            EXPECT_EQ(imported.Entries[0].ItemText, row.text) << row.name;
        }
    }
}

std::vector<std::string> PhysicalLines(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool Utf8(const std::string &line)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > line.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(line[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

// Memo lines of 50..90 characters ending in CR LF, one-, two- and three-octet characters
// (Windows-1252 "a", "é" and "€") at every place a fold can fall, and a bell among them.
TEST(IcalExportText, LinesAreFoldedByOctetsAndHoldNoControlCharacter)
{
    const char *fillers[] = {"a", "\xE9", "\x80", "a\xE9\x80"};
    for (const char *filler : fillers) {
        for (int length = 50; length <= 90; ++length) {
            std::string line;
            while (static_cast<int>(line.size()) < length)
                line += filler;
            // A memo body with no NUL: its line ends are CR LF and CR, as stored memos may hold them.
            const std::string body = "first\x07\r\n" + line + "\r\n" + line + "\rlast";
            DiaryEntry e = Entry(kUntimed, Day(2027, 5, 19), line);
            e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
            e.MemoText = std::string(14, '\0') + body;
            const ExportResult exported = Export({e});
            const std::string name = std::string("filler ") + filler + ", length " + std::to_string(length);

            for (const std::string &physical : PhysicalLines(exported.Text)) {
                EXPECT_LE(physical.size(), 75U) << name << ": " << physical;
                EXPECT_TRUE(Utf8(physical)) << name << ": a character split: " << physical;
                EXPECT_EQ(physical.find_first_of(std::string("\r\n\x07", 3)), std::string::npos)
                    << name << ": " << physical;
                EXPECT_FALSE(physical.starts_with("  ")) << name << ": a fold is one space: " << physical;
            }
            ASSERT_EQ(StrictCheck(exported.Text), std::vector<std::string>{}) << name;
            const Parsed parsed(exported.Text);
            const std::string expected = AnsiToUtf8("first\n" + line + "\n" + line + "\nlast");
            EXPECT_EQ(icalcomponent_get_description(parsed.Item()), expected) << name;
            EXPECT_EQ(icalcomponent_get_summary(parsed.Item()), AnsiToUtf8(line)) << name;
            EXPECT_EQ(Reasons(exported.Report), "1 control character(s) that iCalendar text cannot hold left out\n")
                << name;
        }
    }
}

} // namespace
} // namespace tessaryn::exchange
