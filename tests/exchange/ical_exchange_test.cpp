// Export and import of iCalendar: random diaries of the shapes the editor stores come back
// the same, libical's own expansion of every exported RRULE agrees with OccursOn, every
// exported file is clean under libical's strict checks, and bad input is refused whole.

#include "data/ansi_text.h"
#include "engine/alarm_scan.h"
#include "engine/repeat_rules.h"
#include "examples/sample_diary.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"
#include "exchange/memo_text.h"
#include "tests/exchange/random_entries.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <tuple>
#include <random>
#include <set>

namespace tessaryn::exchange {
namespace {

std::vector<DiaryEntry> EntriesOf(const std::vector<DiaryEntry> &entries)
{
    std::vector<DiaryEntry> out;
    for (const DiaryEntry &e : entries)
        if (e.IsEntry())
            out.push_back(ExchangedPart(e));
    return out;
}

class LocalZone : public ::testing::Test {
protected:
    void SetUp() override { Use("UTC"); }
    void TearDown() override { Use("UTC"); }
    static void Use(const char *zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
};

using IcalRoundTrip = LocalZone;

TEST_F(IcalRoundTrip, RandomDiariesComeBackTheSameAndPassTheStrictCheck)
{
    RandomDiary random(20270117);
    for (int round = 0; round < 60; ++round) {
        const DiaryStore store = random.Make(1 + round % 15);
        const ExportResult exported = ExportCalendar(store, {"/diaries/home.ivr", kStamp});
        ASSERT_TRUE(exported.Report.Skipped.empty()) << ReportText(exported.Report, false);
        for (const ReportLine &line : exported.Report.Inexact)
            ASSERT_EQ(line.Reason.rfind("warned ", 0), 0U) << ReportText(exported.Report, false);
        ASSERT_EQ(StrictCheck(exported.Text), std::vector<std::string>{}) << exported.Text;

        const ImportResult imported = ImportCalendar(exported.Text, store.TodoListNames);
        ASSERT_FALSE(imported.Error) << *imported.Error;
        EXPECT_TRUE(imported.Report.Skipped.empty()) << ReportText(imported.Report, true);
        EXPECT_TRUE(imported.Report.Expanded.empty()) << ReportText(imported.Report, true);
        EXPECT_EQ(imported.TodoListNames, store.TodoListNames);
        const std::vector<DiaryEntry> before = EntriesOf(store.Entries.ToVector());
        const std::vector<DiaryEntry> after = EntriesOf(imported.Entries);
        ASSERT_EQ(before.size(), after.size()) << exported.Text;
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << "round " << round << " entry " << i << "\n" << exported.Text;
    }
}

TEST_F(IcalRoundTrip, OneEntryExportsAsTheCalendarsOwnComponentUnderTheUidGiven)
{
    const DiaryStore store = RandomDiary(11).Make(12);
    const ExportResult whole = ExportCalendar(store, {"/d.ivr", kStamp});
    std::map<std::tuple<int, int, std::string>, int> seen;
    for (std::size_t i = 0; i + 1 < store.Entries.size(); ++i) {
        const DiaryEntry e = store.Entries[i];
        const int sameBefore = seen[{e.ItemType, e.ItemDate, e.ItemText.str()}]++;
        const ExportResult one = ExportEntry(store, e, "item-" + std::to_string(i) + "@example", kStamp);
        ASSERT_EQ(one.Report.Done, 1);
        EXPECT_EQ(StrictCheck(one.Text), std::vector<std::string>{}) << one.Text;
        EXPECT_EQ(ItemUid(one.Text), "item-" + std::to_string(i) + "@example");
        // The component is the whole export's, but for the UID line.
        const std::size_t begin = one.Text.find("BEGIN:V", one.Text.find("BEGIN:VCALENDAR") + 1);
        const std::size_t end = one.Text.rfind("END:VCALENDAR");
        std::string component = one.Text.substr(begin, end - begin);
        const std::string uidLine = "UID:item-" + std::to_string(i) + "@example";
        component.replace(component.find(uidLine), uidLine.size(), "UID:" + EntryUid("/d.ivr", e, sameBefore));
        EXPECT_NE(whole.Text.find(component), std::string::npos) << component;
        const ImportResult back = ImportCalendar(one.Text, store.TodoListNames);
        ASSERT_EQ(back.Entries.size(), 1U);
        EXPECT_EQ(ExchangedPart(back.Entries[0]), ExchangedPart(e));
    }
    EXPECT_EQ(ItemUid("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"), std::nullopt);
    EXPECT_EQ(ItemUid("not a calendar"), std::nullopt);
}

TEST_F(IcalRoundTrip, UidsAreStableAndDistinct)
{
    const DiaryStore store = RandomDiary(7).Make(30);
    const ExportResult first = ExportCalendar(store, {"/diaries/home.ivr", kStamp});
    EXPECT_EQ(first.Text, ExportCalendar(store, {"/diaries/home.ivr", kStamp}).Text);
    EXPECT_NE(first.Text, ExportCalendar(store, {"/diaries/work.ivr", kStamp}).Text);
    DiaryEntry twin = store.Entries[0];
    EXPECT_NE(EntryUid("/d.ivr", twin, 0), EntryUid("/d.ivr", twin, 1)); // the same entry twice
    twin.AlarmOffset = 7;
    EXPECT_EQ(EntryUid("/d.ivr", twin, 0), EntryUid("/d.ivr", store.Entries[0], 0)); // an alarm edit keeps it
}

TEST_F(IcalRoundTrip, SampleDiaryExportsCleanly)
{
    DiaryStore store;
    store.Entries = examples::SampleEntries();
    const ExportResult exported = ExportCalendar(store, {"sample.ivr", kStamp});
    EXPECT_GT(exported.Report.Done, 10);
    EXPECT_EQ(StrictCheck(exported.Text), std::vector<std::string>{}) << exported.Text;
    EXPECT_FALSE(ImportCalendar(exported.Text, store.TodoListNames).Error);
}

// libical 3.0 iterates no further than 2037 (its time_t limit), so the span ends there.
constexpr int kLastCheckedDay = 24472; // 31 December 2036

// The days libical's own iterator gives for an exported entry, minus its EXDATEs.
std::set<int> LibicalDays(const std::string &text)
{
    std::set<int> days;
    icalcomponent *root = icalparser_parse_string(text.c_str());
    icalcomponent *item = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT);
    const icaltimetype start = icalcomponent_get_dtstart(item);
    const icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY));
    std::set<int> excluded;
    for (icalproperty *p = icalcomponent_get_first_property(item, ICAL_EXDATE_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(item, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        excluded.insert(DayOfDate(t.year, t.month, t.day));
    }
    icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const int day = DayOfDate(t.year, t.month, t.day);
        if (day > kLastCheckedDay)
            break;
        if (!excluded.count(day))
            days.insert(day);
    }
    icalrecur_iterator_free(it);
    icalcomponent_free(root);
    return days;
}

std::set<int> DiaryDays(const DiaryEntry &e, bool warningLost)
{
    std::set<int> days;
    const std::set<std::uint16_t> disabled(e.RepeatInfo.Exceptions.begin(), e.RepeatInfo.Exceptions.end());
    const int lead = e.ItemType == kTodo ? e.DueDate - e.ItemDate : 0;
    for (int day = e.ItemDate - lead; day <= kLastCheckedDay; ++day)
        if (OccursOn(day + lead, e) && !disabled.count(static_cast<std::uint16_t>(day)) &&
            (!warningLost || day + lead <= kLastCheckedDay))
            days.insert(warningLost ? day + lead : day);
    return days;
}

TEST_F(LocalZone, LibicalExpansionOfEveryExportedRuleAgreesWithOccursOn)
{
    RandomDiary random(4711);
    int checked = 0;
    std::vector<std::string> differences;
    for (int round = 0; round < 400; ++round) {
        DiaryStore store = random.Make(1);
        const DiaryEntry &e = store.Entries[0];
        if (!e.Repeats())
            continue;
        ++checked;
        const ExportResult exported = ExportCalendar(store, {"x.ivr", kStamp});
        if (LibicalDays(exported.Text) == DiaryDays(e, !exported.Report.Inexact.empty()))
            continue;
        // libical 3.0.16 counts the weeks of a WEEKLY rule with INTERVAL > 1 and BYDAY from the
        // wrong week when DTSTART is not itself one of the rule's days: for
        // FREQ=WEEKLY;INTERVAL=3;BYDAY=SU from Wednesday 14 November 2029, RFC 5545 (3.3.10: the
        // interval counts weeks from the one holding DTSTART, which starts on WKST) gives Sunday
        // 18 November, then every third Sunday, as OccursOn does. Only that case is let pass.
        const int lead = e.ItemType == kTodo && exported.Report.Inexact.empty() ? e.DueDate - e.ItemDate : 0;
        const auto weekday = [lead](int diaryWeekday) { return ((diaryWeekday - lead) % 7 + 7) % 7; };
        const int weekStart = e.RepeatInfo.Kind() == kWeekly ? weekday(static_cast<unsigned char>(e.RepeatInfo.RepeatDays[1]) % 7) : 0;
        const int first = weekday(DayFieldsOf(e.ItemDate).Weekday);
        bool dayBefore = false;
        for (int w = 0; w < 7; ++w)
            if (e.RepeatInfo.Kind() == kWeekly && ((e.RepeatInfo.RepeatDays[0] >> w) & 1) != 0 &&
                (weekday(w) - weekStart + 7) % 7 < (first - weekStart + 7) % 7)
                dayBefore = true;
        const bool knownFault = e.RepeatInfo.Kind() == kWeekly && e.RepeatInfo.RepeatInterval > 0 &&
                                (!OccursOn(e.ItemDate, e) || (weekStart != 0 && first < weekStart && dayBefore));
        if (!knownFault)
            differences.push_back(exported.Text);
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(differences, std::vector<std::string>{});
}

using IcalBadInput = LocalZone;

TEST_F(IcalBadInput, RefusedWholeWithAReasonAndNothingChanges)
{
    const std::string good = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                             "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:x\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";
    // Nested deeper than libical can take without overflowing the stack; the second with each
    // BEGIN folded over two lines, as a reader that did not unfold would miss.
    auto nested = [](int depth, const std::string &begin) {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
        for (int i = 0; i < depth; ++i)
            text += begin;
        for (int i = 0; i < depth; ++i)
            text += "END:X\r\n";
        return text + "END:VCALENDAR\r\n";
    };
    struct Row {
        const char *name;
        std::string text;
        const char *reason;
    };
    const Row rows[] = {
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"not iCalendar", "Subject: hello\r\n\r\nnot a calendar\r\n", "not an iCalendar file"},
        {"50 MB", good + std::string(50 * 1024 * 1024, 'x'), "larger than"},
        {"binary", std::string("BEGIN:VCALENDAR\r\n\0\x01\x02\xFF", 21) + "END:VCALENDAR\r\n", "binary"},
        {"not UTF-8", "BEGIN:VCALENDAR\r\nX-A:\xFF\xFE\r\nEND:VCALENDAR\r\n", "UTF-8"},
        {"broken property", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20270101T000000Z\r\n"
                            "DTSTART:2027-99\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", "not valid iCalendar"},
        {"nested 60000 deep", nested(60000, "BEGIN:X\r\n"), "nests its components 60001 deep"},
        {"nested 60000 deep, folded", nested(60000, "BEG\r\n IN:X\r\n"), "nests its components 60001 deep"},
    };
    for (const Row &row : rows) {
        DiaryStore store = RandomDiary(1).Make(3);
        const DiaryStore before = store;
        const ImportResult result = ImportCalendar(row.text, store.TodoListNames);
        ASSERT_TRUE(result.Error) << row.name;
        EXPECT_NE(result.Error->find(row.reason), std::string::npos) << row.name << ": " << *result.Error;
        AddImported(store, result);
        EXPECT_EQ(store.Entries, before.Entries) << row.name;
        EXPECT_TRUE(ImportWrites(store, result).empty()) << row.name;
    }
    EXPECT_FALSE(ImportCalendar(good, {"Todo"}).Error);
}

// Calendars from elsewhere: what the diary holds, what it expands and what it skips.
TEST_F(LocalZone, ForeignEventsAreHeldExpandedOrSkippedAndReported)
{
    auto calendar = [](const std::string &lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
               "DTSTAMP:20270101T000000Z\r\nSUMMARY:Caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93\r\n" +
               lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    struct Row {
        const char *name;
        const char *zone;
        std::string lines;
        std::size_t entries;
        bool repeats;
        int startTime;
        const char *report; // the part of the report that must be there
    };
    const Row rows[] = {
        {"UTC time to Berlin winter time", "Europe/Berlin", "DTSTART:20270105T090000Z\r\nDTEND:20270105T100000Z\r\n", 1,
         false, 600, "1 character(s)"},
        {"TZID time to UTC", "UTC",
         "DTSTART;TZID=America/New_York:20270105T090000\r\nDURATION:PT30M\r\n", 1, false, 14 * 60, "replaced"},
        {"COUNT held as an end date", "UTC", "DTSTART:20270105T090000\r\nRRULE:FREQ=WEEKLY;COUNT=5\r\n", 1, true, 540, ""},
        {"BYSETPOS expanded", "UTC", "DTSTART:20270101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1;COUNT=6\r\n",
         6, false, -1, "6 single entries"},
        {"endless BYSETPOS skipped", "UTC", "DTSTART:20270101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1\r\n", 0,
         false, -1, "endless rule"},
        {"hourly, too many", "UTC", "DTSTART:20270101T090000\r\nRRULE:FREQ=HOURLY;COUNT=500\r\n", 0, false, -1,
         "more than 100"},
        {"longer than a day", "UTC", "DTSTART:20270101T090000\r\nDTEND:20270103T090000\r\n", 0, false, -1,
         "longer than a day"},
        {"attendee reported", "UTC", "DTSTART;VALUE=DATE:20270101\r\nATTENDEE:mailto:a@example.org\r\n", 1, false, -1,
         "attendees"},
    };
    for (const Row &row : rows) {
        Use(row.zone);
        const ImportResult result = ImportCalendar(calendar(row.lines), {"Todo"});
        ASSERT_FALSE(result.Error) << row.name << ": " << *result.Error;
        EXPECT_EQ(result.Entries.size(), row.entries) << row.name;
        const std::string report = ReportText(result.Report, true);
        EXPECT_NE(report.find(row.report), std::string::npos) << row.name << "\n" << report;
        EXPECT_NE(report.find("u1"), std::string::npos) << row.name;
        if (result.Entries.empty())
            continue;
        EXPECT_EQ(result.Entries[0].Repeats(), row.repeats) << row.name;
        EXPECT_EQ(result.Entries[0].ItemText, "Caf\xE9 \x80 ?") << row.name;
        if (row.startTime >= 0) {
            EXPECT_EQ(result.Entries[0].StartTime, row.startTime) << row.name;
        }
    }
}

// A bell or an escape in a summary or a description is no text the diary keeps: it is left
// out and the report says so; a tab becomes a space, and the memo keeps its line breaks.
TEST_F(LocalZone, ControlCharactersAreLeftOutAndReported)
{
    Use("UTC");
    const std::string file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
                             "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
                             "SUMMARY:Pay\x01 the\x07\tbill\x1B\r\nDESCRIPTION:Line\x07 one\\nLine two\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const ImportResult result = ImportCalendar(file, {"Todo"});
    ASSERT_FALSE(result.Error) << *result.Error;
    ASSERT_EQ(result.Entries.size(), 1U);
    EXPECT_EQ(result.Entries[0].ItemText, "Pay the bill");
    const std::string memo(result.Entries[0].MemoText.begin(), result.Entries[0].MemoText.end());
    EXPECT_EQ(memo.find('\x07'), std::string::npos);
    const std::string report = ReportText(result.Report, true);
    EXPECT_NE(report.find("3 control character(s) of the summary left out"), std::string::npos) << report;
    EXPECT_NE(report.find("1 control character(s) of the description left out"), std::string::npos) << report;
}

} // namespace
} // namespace tessaryn::exchange
