// iCalendar files as other calendar programs write them, one case each: what the import makes
// of each (the entries, each told in a line) and what its report says.

#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tessaryn::exchange {
namespace {

std::string Iso(int day)
{
    if (day == kNoDate)
        return "for ever";
    const auto date = DayNumberToDate(static_cast<std::uint16_t>(day));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

// "U 2027-01-04 Holiday" and, for a series, " weekly/1 1f.00 to for ever, off 2027-01-11".
std::string Line(const DiaryEntry &e)
{
    static const char kTypes[] = "?TUAD";
    std::string line = std::string(1, kTypes[e.ItemType <= kTodo ? e.ItemType : 0]) + " " + Iso(e.ItemDate) + " ";
    if (e.ItemType == kTimed) {
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%02d+%d ", e.StartTime / 60, e.StartTime % 60, e.Duration);
        line += time;
    }
    line += AnsiToUtf8(e.ItemText);
    if (e.Repeats()) {
        static const char *kKinds[] = {"daily", "weekly", "monthly-by-date", "monthly-by-day", "yearly"};
        const RepeatBlock &r = e.RepeatInfo;
        line += std::string(" ") + kKinds[r.Kind() % 5] + "/" + std::to_string(r.RepeatInterval + 1);
        std::string bytes;
        for (const char c : std::string_view(r.RepeatDays)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%s%02x", bytes.empty() ? "" : ".", static_cast<unsigned char>(c));
            bytes += hex;
        }
        if (!bytes.empty())
            line += " " + bytes;
        line += " to " + Iso(r.RepeatEnd);
        for (std::size_t i = 0; i < r.Exceptions.size(); ++i)
            line += (i == 0 ? ", off " : " ") + Iso(r.Exceptions.begin()[i]);
    }
    return line;
}

// Each entry of an import told in a line, in the import's order.
std::vector<std::string> LinesOf(const ImportResult &result)
{
    std::vector<std::string> lines;
    for (const DiaryEntry &e : result.Entries)
        lines.push_back(Line(e));
    return lines;
}

std::string Calendar(const std::string &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string Event(const std::string &lines)
{
    return "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

TEST(IcalImportFiles, EachCaseGivesItsEntries)
{
    struct Row {
        const char *name;
        std::string text;
        std::vector<std::string> entries;
        const char *reported; // a part of the report, or ""
    };
    const std::string moved =
        Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Choir\r\n") +
        "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:20261201T000000Z\r\nRECURRENCE-ID;VALUE=DATE:20270111\r\n"
        "DTSTART;VALUE=DATE:20270112\r\nSUMMARY:Choir, on Tuesday\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:20261201T000000Z\r\nRECURRENCE-ID;VALUE=DATE:20270118\r\n"
        "DTSTART;VALUE=DATE:20270118\r\nSTATUS:CANCELLED\r\nSUMMARY:Choir\r\nEND:VEVENT\r\n";
    const std::vector<Row> rows{
        {"empty properties, as a web calendar writes them",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nSUMMARY:Holiday\r\nDESCRIPTION:\r\nLOCATION:\r\n"
                        "CATEGORIES:\r\nX-EMPTY:\r\n")),
         {"U 2027-01-04 Holiday"}, "Entries to add: 1"},
        {"a custom property without X-", Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nSUMMARY:Holiday\r\nMYPROP:1\r\n")),
         {"U 2027-01-04 Holiday"}, "left out"},
        {"every weekday", Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\r\nSUMMARY:Work\r\n")),
         {"U 2027-01-04 Work weekly/1 1f.00 to for ever"}, ""},
        {"the fourth Thursday of November",
         Calendar(Event("DTSTART;VALUE=DATE:20271125\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH\r\nSUMMARY:Thanks\r\n")),
         {"U 2027-11-25 Thanks monthly-by-day/12 00.00.00.08.00 to for ever"}, ""},
        {"the last Sunday of March",
         Calendar(Event("DTSTART;VALUE=DATE:20270328\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nSUMMARY:Clocks\r\n")),
         {"U 2027-03-28 Clocks monthly-by-day/12 00.00.00.00.40 to for ever"}, ""},
        {"an all-day event of three days",
         Calendar(Event("DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270304\r\nSUMMARY:Fair\r\n")),
         {"U 2027-03-01 Fair daily/1 to 2027-03-03"}, "repeating daily to its last day"},
        {"a moved and a cancelled occurrence", Calendar(moved),
         {"U 2027-01-04 Choir weekly/1 01.00 to for ever, off 2027-01-11 2027-01-18", "U 2027-01-12 Choir, on Tuesday"}, ""},
        {"an RDATE that is DTSTART counts once",
         Calendar(Event("DTSTART:20270105T100000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=2\r\nRDATE:20270105T100000\r\n"
                        "SUMMARY:Twice\r\n")),
         {"T 2027-01-05 10:00+60 Twice daily/1 to 2027-01-06"}, ""},
        {"no SUMMARY, a LOCATION", Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nLOCATION:Town hall\r\n")),
         {"U 2027-01-04 Town hall"}, "no SUMMARY; named \"Town hall\""},
        {"no SUMMARY at all", Calendar(Event("DTSTART;VALUE=DATE:20270104\r\n")), {"U 2027-01-04 (no title)"}, ""},
        {"two VCALENDARs in one file",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nSUMMARY:One\r\n")) +
             Calendar(Event("DTSTART;VALUE=DATE:20270105\r\nSUMMARY:Two\r\n")),
         {"U 2027-01-04 One", "U 2027-01-05 Two"}, ""},
        {"an unknown time zone", Calendar(Event("DTSTART;TZID=Mars/Olympus:20270105T100000\r\nSUMMARY:Far\r\n")),
         {"T 2027-01-05 10:00+0 Far"}, "an unknown time zone \"Mars/Olympus\""},
        {"a length of eight thousand years",
         Calendar(Event("DTSTART:20270105T100000\r\nDURATION:P2982617D\r\nSUMMARY:Long\r\n")), {}, "an event longer than a day"},
        {"a repeating to-do that starts 7,000 years after it is due, with an alarm",
         Calendar("BEGIN:VTODO\r\nUID:u1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:94580101\r\n"
                  "DUE;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Far\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                  "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\n"),
         {"D 2027-01-04 Far weekly/1 01.03 to for ever"}, "an alarm after the entry's day"},
        {"the fifth Monday, which the diary has no rule for",
         Calendar(Event("DTSTART;VALUE=DATE:20270329\r\nRRULE:FREQ=MONTHLY;BYDAY=5MO\r\nSUMMARY:Rare\r\n")), {},
         "an endless rule the diary cannot hold"},
        {"an all-day event of three days, three times",
         Calendar(Event("DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270304\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n"
                        "EXDATE;VALUE=DATE:20270401\r\nRDATE;VALUE=DATE:20270302\r\nSUMMARY:Fair\r\n")),
         {"U 2027-03-01 Fair", "U 2027-03-02 Fair", "U 2027-03-03 Fair", "U 2027-05-01 Fair", "U 2027-05-02 Fair",
          "U 2027-05-03 Fair", "U 2027-03-04 Fair"},
         "a repeating all-day event of 3 days, added as 7 single entries, one for each day it covers"},
        {"an all-day event of three days, endless",
         Calendar(Event("DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270304\r\nRRULE:FREQ=MONTHLY\r\nSUMMARY:Fair\r\n")),
         {}, "an endless rule of an all-day event of 3 days (FREQ=MONTHLY)"},
        {"an all-day event of three days, 34 times",
         Calendar(Event("DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270304\r\nRRULE:FREQ=WEEKLY;COUNT=34\r\n"
                        "SUMMARY:Fair\r\n")),
         {}, "with more than 100 days in all"},
        {"the same RRULE twice",
         Calendar(Event("DTSTART:20270104T093000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                        "RRULE:FREQ=DAILY;COUNT=5\r\nSUMMARY:Physio\r\n")),
         {"T 2027-01-04 09:30+60 Physio daily/1 to 2027-01-08"}, ""},
        {"two RRULEs",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\r\n"
                        "RRULE:FREQ=WEEKLY;BYDAY=MO,FR;COUNT=3\r\nSUMMARY:Gym\r\n")),
         {"U 2027-01-04 Gym", "U 2027-01-11 Gym", "U 2027-01-18 Gym", "U 2027-01-08 Gym"},
         "a rule the diary cannot hold, added as 4 single entries"},
        {"two RRULEs, one endless",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nRRULE:FREQ=MONTHLY;BYDAY=5MO\r\n"
                        "SUMMARY:Gym\r\n")),
         {}, "an endless rule the diary cannot hold (FREQ=MONTHLY;BYDAY=5MO)"},
        {"a long daily rule whose RDATE is also an EXDATE",
         Calendar(Event("DTSTART:20270104T070000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=600\r\n"
                        "RDATE:20270120T070000\r\nEXDATE:20270120T070000\r\nSUMMARY:Swim\r\n")),
         {"T 2027-01-04 07:00+60 Swim daily/1 to 2028-08-25, off 2027-01-20"}, ""},
        {"an endless rule with RDATEs beside it and on it",
         Calendar(Event("DTSTART:20270104T070000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\n"
                        "RDATE:20270106T070000,20270111T070000,20270111T180000\r\nSUMMARY:Swim\r\n")),
         {"T 2027-01-04 07:00+60 Swim weekly/1 01.00 to for ever", "T 2027-01-06 07:00+60 Swim",
          "T 2027-01-11 18:00+60 Swim"},
         "u1  \"Swim\": 2 RDATE(s) beside its rule, added as single entries"},
        {"blanks around the summary are kept",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nSUMMARY:  Tea\\, cake \r\n") +
                  "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\n"
                  "SUMMARY: Lo\r\n ng \r\nEND:VEVENT\r\n"),
         {"U 2027-01-04   Tea, cake ", "U 2027-01-05  Long "}, ""},
        {"two DTSTARTs",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Holiday\r\n")),
         {"U 2027-01-04 Holiday"}, "u1  \"Holiday\": 2 DTSTARTs; the first is kept"},
        {"too many occurrences, the rule named",
         Calendar(Event("DTSTART:20270104T090000\r\nRRULE:FREQ=HOURLY;COUNT=500\r\nSUMMARY:Ping\r\n")), {},
         "with more than 100 occurrences (FREQ=HOURLY;COUNT=500)"},
        {"a rule that ends before it begins, named",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;UNTIL=20261201\r\nSUMMARY:Gone\r\n")), {},
         "its rule ends before it begins (FREQ=WEEKLY;UNTIL=20261201)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ImportResult result = ImportCalendar(row.text, {"Todo"});
        ASSERT_FALSE(result.Error) << *result.Error;
        const std::vector<std::string> lines = LinesOf(result);
        EXPECT_EQ(lines, row.entries);
        const std::string report = ReportText(result.Report, true);
        EXPECT_NE(report.find(row.reported), std::string::npos) << report;
    }
}

// The diary's own export of an entry with blanks around its text comes back with them, so it
// is found in the diary it came from.
TEST(IcalImportFiles, BlanksAroundATextComeBack)
{
    DiaryStore store;
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    e.ItemDate = static_cast<std::uint16_t>(DayOfDate(2027, 1, 4));
    e.ItemText = "  Lunch ";
    store.Entries = {e, DiaryEntry{}};
    ImportOptions into;
    into.Diary = &store.Entries;
    const ImportResult back = ImportCalendar(ExportCalendar(store, {"/diaries/home.ivr", 0}).Text, store.TodoListNames, into);
    EXPECT_EQ(back.Report.Done, 0) << ReportText(back.Report, true);
}

// A zone whose rule changes it every hour would have libical expand it for minutes and
// gigabytes: it is ignored and said to be, and the import goes on.
TEST(IcalImportFiles, AnImplausibleTimeZoneIsIgnored)
{
    const std::string zone = "BEGIN:VTIMEZONE\r\nTZID:Hourly\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                             "RRULE:FREQ=HOURLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
                             "BEGIN:DAYLIGHT\r\nDTSTART:19700101T003000\r\nRRULE:FREQ=MINUTELY\r\nTZOFFSETFROM:+0000\r\n"
                             "TZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const ImportResult result =
        ImportCalendar(Calendar(zone + Event("DTSTART;TZID=Hourly:21000105T100000\r\nSUMMARY:Late\r\n")), {"Todo"});
    ASSERT_FALSE(result.Error);
    ASSERT_EQ(result.Entries.size(), 1u);
    EXPECT_NE(ReportText(result.Report, true).find("Hourly  \"(a time zone)\": its rule changes it more often"),
              std::string::npos)
        << ReportText(result.Report, true);
}

// A file read twice into one diary adds its entries once: the second time they are already
// there, and the report says so; a property that could not be read is no reason to refuse it then.
TEST(IcalImportFiles, AFileReadTwiceAddsItsEntriesOnce)
{
    const std::string text = Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Choir\r\n"
                                            "DESCRIPTION:\r\n") +
                                      "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20270105T100000\r\n"
                                      "DURATION:PT1H\r\nRRULE:FREQ=DAILY;BYDAY=SA;COUNT=3\r\nSUMMARY:Market\r\nEND:VEVENT\r\n");
    DiaryStore store;
    ImportOptions into;
    into.Diary = &store.Entries;
    const ImportResult first = ImportCalendar(text, store.TodoListNames, into);
    ASSERT_EQ(first.Report.Done, 3); // the choir, the Saturdays and the first market day, a Tuesday
    AddImported(store, first);
    const ImportResult second = ImportCalendar(text, store.TodoListNames, into);
    EXPECT_FALSE(second.Error) << *second.Error;
    EXPECT_EQ(second.Report.Done, 0);
    EXPECT_TRUE(second.Entries.empty());
    const std::string report = ReportText(second.Report, true);
    EXPECT_NE(report.find("u1  \"Choir\": already in the diary"), std::string::npos) << report;
    EXPECT_NE(report.find("u2  \"Market\": 2 of its entries already in the diary"), std::string::npos) << report;
}

// Times in zones, converted to the diary's zone (Berlin here, whatever the machine's): each
// occurrence apart for single entries; a series that keeps its time in New York but moves in
// Berlin for the two weeks their clocks change apart is said to.
TEST(IcalImportFiles, ZonedTimesAreConvertedToTheDiarysZone)
{
    ImportOptions berlin;
    berlin.Zone = "Europe/Berlin";
    const std::string text =
        Calendar(Event("DTSTART;TZID=America/New_York:20270105T090000\r\nDURATION:PT1H\r\nSUMMARY:Call\r\n") +
                 "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20270105T100000Z\r\n"
                 "SUMMARY:Noon\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:u3\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;TZID=America/New_York:20270301T090000\r\n"
                 "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly call\r\nEND:VEVENT\r\n");
    const ImportResult result = ImportCalendar(text, {"Todo"}, berlin);
    ASSERT_FALSE(result.Error) << *result.Error;
    const std::vector<std::string> lines = LinesOf(result);
    EXPECT_EQ(lines, (std::vector<std::string>{"T 2027-01-05 15:00+60 Call", "T 2027-01-05 11:00+0 Noon",
                                               "T 2027-03-01 15:00+60 Weekly call weekly/1 01.00 to for ever"}));
    const std::string report = ReportText(result.Report, true);
    EXPECT_EQ(report.substr(0, report.find('\n')), "Entries to add: 3 (times in Europe/Berlin)");
    EXPECT_NE(report.find("u3  \"Weekly call\": its zone and the diary's change their clocks on other days, so in the "
                          "diary's zone it would move (to 14:00 on 2027-03-15); the diary keeps it at 15:00 all year"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("u2  \"Noon\""), std::string::npos) << report; // UTC has no clocks to change

    ImportOptions nowhere;
    nowhere.Zone = "Mars/Olympus";
    EXPECT_EQ(ImportCalendar(text, {"Todo"}, nowhere).Error, "\"Mars/Olympus\" is no time zone this system knows");
}

// Times in zones read in another zone's diary: the dates and times of each case there, and
// what the report must say where the diary cannot hold them exactly.
TEST(IcalImportFiles, ZonedTimesKeepTheirDaysInTheDiarysZone)
{
    struct Row {
        const char *name;
        const char *diaryZone;
        std::string text;
        std::vector<std::string> entries;
        const char *reported; // a part of the report, or ""
        const char *absent = "\x01"; // what the report must not say
    };
    const auto series = [](const std::string &start, const std::string &rule) {
        return Calendar(Event("DTSTART" + start + "\r\nRRULE:" + rule + "\r\nSUMMARY:S\r\n"));
    };
    const std::vector<Row> rows{
        {"a time the spring change skips", "America/New_York",
         Calendar(Event("DTSTART;TZID=America/New_York:20250309T023000\r\nSUMMARY:Gap\r\n")), {"T 2025-03-09 03:30+0 Gap"},
         ""},
        {"a daily series through the spring change, in its own zone", "America/New_York",
         series(";TZID=America/New_York:20250307T023000", "FREQ=DAILY;COUNT=5"),
         {"T 2025-03-07 02:30+0 S", "T 2025-03-08 02:30+0 S", "T 2025-03-09 03:30+0 S", "T 2025-03-10 02:30+0 S",
          "T 2025-03-11 02:30+0 S"},
         "its time of day is not the same for every occurrence, so it is added as 5 single entries"},
        {"a daily series through the spring change, elsewhere", "Europe/Berlin",
         series(";TZID=America/New_York:20250307T023000", "FREQ=DAILY;COUNT=5"),
         {"T 2025-03-07 08:30+0 S", "T 2025-03-08 08:30+0 S", "T 2025-03-09 08:30+0 S", "T 2025-03-10 07:30+0 S",
          "T 2025-03-11 07:30+0 S"},
         "its time of day is not the same for every occurrence, so it is added as 5 single entries"},
        // A conversion that moves the date moves the rule's days with it.
        {"late on a Monday in UTC, a Tuesday all year in Berlin", "Europe/Berlin",
         series(":20250106T233000Z", "FREQ=WEEKLY;BYDAY=MO"), {"T 2025-01-07 00:30+0 S weekly/1 02.01 to for ever"},
         "would move (to 01:30 on 2025-04-01); the diary keeps it at 00:30 all year"},
        {"every day but Sunday, moved to every day but Monday", "Asia/Tokyo",
         series(":20250106T233000Z", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR,SA"),
         {"T 2025-01-07 08:30+0 S weekly/1 7e.00 to for ever"}, "", "would move"},
        {"the 15th in Tokyo's morning, the 14th in New York", "America/New_York",
         series(";TZID=Asia/Tokyo:20250115T080000", "FREQ=MONTHLY;BYMONTHDAY=15"),
         {"T 2025-01-14 18:00+0 S monthly-by-date/1 00.20.00.00 to for ever"}, "would move (to 19:00 on 2025-03-14)"},
        {"the first Sunday, the Monday after it in Tokyo", "Asia/Tokyo",
         series(":20250105T233000Z", "FREQ=MONTHLY;BYDAY=1SU;COUNT=3"),
         {"T 2025-01-06 08:30+0 S", "T 2025-02-03 08:30+0 S", "T 2025-03-03 08:30+0 S"}, "3 single entries"},
        {"Thanksgiving evening in UTC, the Friday after it in Tokyo", "Asia/Tokyo",
         series(":20251127T233000Z", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH;COUNT=2"),
         {"T 2025-11-28 08:30+0 S", "T 2026-11-27 08:30+0 S"}, "2 single entries"},
        {"the last night of March in UTC, the first of April in Berlin", "Europe/Berlin",
         series(":20250331T223000Z", "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=31"), {"T 2025-04-01 00:30+0 S yearly/1 to for ever"},
         "", "would move"},
        // Only in Berlin's summer does the conversion cross midnight.
        {"a Monday, on Tuesday from Berlin's summer: few, single entries", "Europe/Berlin",
         series(":20250317T223000Z", "FREQ=WEEKLY;BYDAY=MO;COUNT=3"),
         {"T 2025-03-17 23:30+0 S", "T 2025-03-24 23:30+0 S", "T 2025-04-01 00:30+0 S"}, "3 single entries"},
        {"a Monday, on Tuesday from Berlin's summer: without end, held and said", "Europe/Berlin",
         series(":20250317T223000Z", "FREQ=WEEKLY;BYDAY=MO"), {"T 2025-03-17 23:30+0 S weekly/1 01.00 to for ever"},
         "would move to the day after its rule's (to 00:30 on 2025-04-01); the diary keeps it on the days of its first "
         "occurrence at 23:30"},
        {"an end without a zone, in its start's zone", "Europe/Berlin",
         Calendar(Event("DTSTART;TZID=Asia/Tokyo:20250115T100000\r\nDTEND:20250115T113000\r\nSUMMARY:S\r\n")),
         {"T 2025-01-15 02:00+90 S"}, ""},
        // Chicago and Berlin change their clocks a week or three apart, each spring and autumn.
        {"four weekdays, apart from the late October week", "Europe/Berlin",
         series(";TZID=America/Chicago:20250407T090000", "FREQ=WEEKLY;BYDAY=MO,TU,TH,FR"),
         {"T 2025-04-07 16:00+0 S weekly/1 1b.00 to for ever"}, "would move (to 15:00 on 2025-10-27)"},
        {"every day, apart from the late October week", "Europe/Berlin",
         series(";TZID=America/Chicago:20250407T090000", "FREQ=DAILY"), {"T 2025-04-07 16:00+0 S daily/1 to for ever"},
         "would move (to 15:00 on 2025-10-26)"},
        {"the 7th of each month, never in the weeks apart", "Europe/Berlin",
         series(";TZID=America/Chicago:20250407T090000", "FREQ=MONTHLY;BYMONTHDAY=7;COUNT=40"),
         {"T 2025-04-07 16:00+0 S monthly-by-date/1 40.00.00.00 to 2028-07-07"}, "", "would move"},
        {"the 7th, for 25 years", "Europe/Berlin",
         series(";TZID=America/Chicago:20250407T090000", "FREQ=MONTHLY;BYMONTHDAY=7;UNTIL=20500101T000000Z"),
         {"T 2025-04-07 16:00+0 S monthly-by-date/1 40.00.00.00 to 2049-12-31"}, "", "would move"},
        {"the 5th, in the week apart of November 2027", "Europe/Berlin",
         series(";TZID=America/Chicago:20250405T090000", "FREQ=MONTHLY;BYMONTHDAY=5"),
         {"T 2025-04-05 16:00+0 S monthly-by-date/1 10.00.00.00 to for ever"}, "would move (to 15:00 on 2027-11-05)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ImportOptions options;
        options.Zone = row.diaryZone;
        const ImportResult result = ImportCalendar(row.text, {"Todo"}, options);
        ASSERT_FALSE(result.Error) << *result.Error;
        const std::vector<std::string> lines = LinesOf(result);
        EXPECT_EQ(lines, row.entries);
        const std::string report = ReportText(result.Report, true);
        EXPECT_NE(report.find(row.reported), std::string::npos) << report;
        EXPECT_EQ(report.find(row.absent), std::string::npos) << report;
    }
}

// A file's VTIMEZONE for a zone the system knows, covering only the years around its events:
// the system's rules are used in every year, and where the file's own differ within its years
// the report says so.
TEST(IcalImportFiles, AFilesZoneOfAKnownNameIsReadWithTheSystemsRules)
{
    const auto zone = [](const std::string &summerOffset) {
        return "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nDTSTART:20180325T020000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=20200329T010000Z\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:" +
               summerOffset +
               "\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:20181028T030000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20201025T010000Z\r\nTZOFFSETFROM:" +
               summerOffset + "\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    };
    const std::string events =
        Event("DTSTART;TZID=Europe/Berlin:20160705T140000\r\nSUMMARY:Before\r\n") +
        "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;TZID=Europe/Berlin:20190702T140000\r\n"
        "SUMMARY:Within\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:u3\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;TZID=Europe/Berlin:20230704T140000\r\n"
        "EXDATE;TZID=Europe/Berlin:20230711T140000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:After\r\nEND:VEVENT\r\n";
    struct Row {
        const char *name;
        const char *summerOffset;
        const char *diaryZone;
        std::vector<std::string> entries;
        const char *reported; // "" when the file's rules agree with the system's
    };
    const Row rows[] = {
        {"the file agrees with the system", "+0200", "Europe/Berlin",
         {"T 2016-07-05 14:00+0 Before", "T 2019-07-02 14:00+0 Within", "T 2023-07-04 14:00+0 After weekly/1 02.00 to 2023-07-11, off 2023-07-11"}, ""},
        {"the same in another zone's diary", "+0200", "UTC",
         {"T 2016-07-05 12:00+0 Before", "T 2019-07-02 12:00+0 Within", "T 2023-07-04 12:00+0 After weekly/1 02.00 to 2023-07-11, off 2023-07-11"}, ""},
        {"the file says otherwise in its years", "+0300", "Europe/Berlin",
         {"T 2016-07-05 14:00+0 Before", "T 2019-07-02 14:00+0 Within", "T 2023-07-04 14:00+0 After weekly/1 02.00 to 2023-07-11, off 2023-07-11"},
         "Europe/Berlin  \"(a time zone)\": its own rules differ from the system's for that zone (on 2018-03-25 at "
         "03:00 it is UTC+03:00 in the file, UTC+02:00 in the system's); the system's are used"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ImportOptions options;
        options.Zone = row.diaryZone;
        const ImportResult result = ImportCalendar(Calendar(zone(row.summerOffset) + events), {"Todo"}, options);
        ASSERT_FALSE(result.Error) << *result.Error;
        const std::vector<std::string> lines = LinesOf(result);
        EXPECT_EQ(lines, row.entries);
        const std::string report = ReportText(result.Report, true);
        if (*row.reported == '\0')
            EXPECT_EQ(report.find("time zone"), std::string::npos) << report;
        else
            EXPECT_NE(report.find(row.reported), std::string::npos) << report;
    }
}

// Some programs give each event a VTIMEZONE of its own: each time is read with the rules of the
// zone it names, those alike or not, and each copy of a known zone whose rules differ is said.
TEST(IcalImportFiles, ZonesGivenWithEachEventAreEachReadByTheirOwnRules)
{
    const auto zone = [](const std::string &tzid, const std::string &winter, const std::string &summer) {
        return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
               "\r\nBEGIN:STANDARD\r\nDTSTART:16011104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
               "TZOFFSETFROM:" + summer + "\r\nTZOFFSETTO:" + winter +
               "\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
               "TZOFFSETFROM:" + winter + "\r\nTZOFFSETTO:" + summer + "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    };
    const auto event = [](const std::string &uid, const std::string &lines) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\n";
    };
    const std::string text = Calendar(
        zone("Office A", "-0500", "-0400") + zone("Office B", "-0500", "-0400") + zone("Office C", "-0600", "-0500") +
        zone("Europe/Berlin", "+0100", "+0300") + zone("Europe/Berlin", "+0100", "+0300") +
        event("a", "DTSTART;TZID=Office A:20270705T100000\r\nSUMMARY:A\r\n") +
        event("b", "DTSTART;TZID=Office B:20270105T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                   "EXDATE;TZID=Office B:20270112T100000\r\nSUMMARY:B\r\n") +
        event("c", "DTSTART;TZID=Office C:20270705T100000\r\nSUMMARY:C\r\n") +
        event("d", "DTSTART;TZID=Europe/Berlin:20270705T100000\r\nSUMMARY:D\r\n"));
    ImportOptions options;
    options.Zone = "UTC";
    const ImportResult result = ImportCalendar(text, {"Todo"}, options);
    ASSERT_FALSE(result.Error) << *result.Error;
    const std::vector<std::string> lines = LinesOf(result);
    EXPECT_EQ(lines, (std::vector<std::string>{"T 2027-07-05 14:00+0 A",
                                               "T 2027-01-05 15:00+0 B weekly/1 02.00 to 2027-01-19, off 2027-01-12",
                                               "T 2027-07-05 15:00+0 C", "T 2027-07-05 08:00+0 D"}));
    const std::string report = ReportText(result.Report, true);
    const std::string differ = "Europe/Berlin  \"(a time zone)\": its own rules differ from the system's";
    const std::size_t first = report.find(differ);
    ASSERT_NE(first, std::string::npos) << report;
    EXPECT_NE(report.find(differ, first + 1), std::string::npos) << report;
    EXPECT_EQ(report.find("unknown time zone"), std::string::npos) << report;
}

// A web calendar writes empty texts by the dozen (DESCRIPTION:, LOCATION:, an X- property with
// no value): libical drops them, but nothing of the file is lost, so the report says nothing of
// them, while a value it cannot read is still told.
TEST(IcalImportFiles, EmptyTextsAreNoLoss)
{
    const std::string text = Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nSUMMARY:Holiday\r\nDESCRIPTION:\r\n"
                                            "LOCATION:\r\nCATEGORIES:\r\nX-EMPTY:\r\nX-SEEN;VALUE=DATE:soon\r\n"));
    const ImportResult result = ImportCalendar(text, {"Todo"});
    ASSERT_FALSE(result.Error) << *result.Error;
    ASSERT_EQ(result.Entries.size(), 1U);
    const std::string report = ReportText(result.Report, true);
    EXPECT_EQ(report.find("No value"), std::string::npos) << report;
    EXPECT_NE(report.find("could not be read was left out (Can't parse as DATE"), std::string::npos) << report;
}

// A zone of the file that covers only 2018 to 2020, under a Windows zone's name the system
// knows by another name, or under a name nobody knows: a known one is read with the system's
// rules in every year; an unknown one with its own, and a time outside its years is said.
TEST(IcalImportFiles, AWindowsZoneNameIsTheSystemsZoneOfThatPlace)
{
    const auto zone = [](const std::string &name, const std::string &summerOffset) {
        return "BEGIN:VTIMEZONE\r\nTZID:" + name +
               "\r\nBEGIN:STANDARD\r\nDTSTART:20181028T030000\r\nRDATE:20191027T030000\r\nRDATE:20201025T030000\r\n"
               "TZOFFSETFROM:" + summerOffset + "\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
               "DTSTART:20180325T020000\r\nRDATE:20190331T020000\r\nRDATE:20200329T020000\r\nTZOFFSETFROM:+0100\r\n"
               "TZOFFSETTO:" + summerOffset + "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    };
    const auto events = [](const std::string &name) {
        return Event("DTSTART;TZID=" + name + ":20190704T100000\r\nSUMMARY:Within\r\n") +
               "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;TZID=" + name +
               ":20250707T100000\r\nEXDATE;TZID=" + name + ":20250714T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
               "SUMMARY:After\r\nEND:VEVENT\r\n";
    };
    struct Row {
        const char *name;
        std::string text;
        std::vector<std::string> entries;
        std::vector<const char *> reported;
        const char *absent = "\x01"; // what the report must not say
    };
    const char *windows = "W. Europe Standard Time";
    const Row rows[] = {
        {"a Windows name with the file's short zone", Calendar(zone(windows, "+0200") + events(windows)),
         {"T 2019-07-04 17:00+0 Within", "T 2025-07-07 17:00+0 After weekly/1 01.00 to 2025-07-21, off 2025-07-14"},
         {}, "time zone"},
        {"a Windows name without a VTIMEZONE", Calendar(events(windows)),
         {"T 2019-07-04 17:00+0 Within", "T 2025-07-07 17:00+0 After weekly/1 01.00 to 2025-07-21, off 2025-07-14"},
         {}, "time zone"},
        {"a Windows name whose zone says otherwise in its years", Calendar(zone(windows, "+0300") + events(windows)),
         {"T 2019-07-04 17:00+0 Within", "T 2025-07-07 17:00+0 After weekly/1 01.00 to 2025-07-21, off 2025-07-14"},
         {"W. Europe Standard Time  \"(a time zone)\": its own rules differ from the system's for that zone (on "
          "2019-03-31 at 03:00 it is UTC+03:00 in the file, UTC+02:00 in the system's); the system's are used"}},
        // Outside 2018..2020 the file's zone keeps the offset of its last observance, winter's.
        {"an unknown name", Calendar(zone("Office", "+0200") + events("Office")),
         {"T 2019-07-04 17:00+0 Within", "T 2025-07-07 18:00+0 After weekly/1 01.00 to 2025-07-21, off 2025-07-14"},
         {"u2  \"After\": its time zone \"Office\" has rules in the file for 2018 to 2020 only; its times in 2025 "
          "are read with the nearest of them"},
         "u1  \"Within\""},
        {"an unknown name, a series that runs on past its years",
         Calendar(zone("Office", "+0200") +
                  Event("DTSTART;TZID=Office:20201228T100000\r\nRRULE:FREQ=WEEKLY;UNTIL=20210111T090000Z\r\n"
                        "SUMMARY:Across\r\n")),
         {"T 2020-12-28 18:00+0 Across weekly/1 01.00 to 2021-01-11"},
         {"u1  \"Across\": its time zone \"Office\" has rules in the file for 2018 to 2020 only; its times in 2021"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ImportOptions tokyo;
        tokyo.Zone = "Asia/Tokyo";
        const ImportResult result = ImportCalendar(row.text, {"Todo"}, tokyo);
        ASSERT_FALSE(result.Error) << *result.Error;
        const std::vector<std::string> lines = LinesOf(result);
        EXPECT_EQ(lines, row.entries);
        const std::string report = ReportText(result.Report, true);
        for (const char *line : row.reported)
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
        EXPECT_EQ(report.find(row.absent), std::string::npos) << report;
    }
}

// An RDATE is read in its own zone, whatever DTSTART's: a TZID of the file or the system, UTC,
// or, without either, DTSTART's zone, as an EXDATE is.
TEST(IcalImportFiles, AnRdateIsReadInItsOwnZone)
{
    const std::string zone = "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                             "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    struct Row {
        const char *name;
        std::string text;
        std::vector<std::string> entries;
    };
    const std::string weekly = "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Call\r\n";
    const Row rows[] = {
        {"a system zone's TZID beside a zoned rule",
         Calendar(Event("DTSTART;TZID=Europe/Berlin:20270104T100000\r\nRDATE;TZID=America/New_York:20270106T100000\r\n" +
                        weekly)),
         {"T 2027-01-04 10:00+60 Call weekly/1 01.00 to for ever", "T 2027-01-06 16:00+60 Call"}},
        {"the file's zone beside a floating rule",
         Calendar(zone + Event("DTSTART:20270104T100000\r\nRDATE;TZID=Office:20270106T100000\r\n" + weekly)),
         {"T 2027-01-04 10:00+60 Call weekly/1 01.00 to for ever", "T 2027-01-06 08:00+60 Call"}},
        {"UTC and floating beside a zoned rule",
         Calendar(Event("DTSTART;TZID=America/New_York:20270104T100000\r\nRDATE:20270106T100000Z,20270107T100000\r\n" +
                        weekly)),
         {"T 2027-01-04 16:00+60 Call weekly/1 01.00 to for ever", "T 2027-01-06 11:00+60 Call",
          "T 2027-01-07 16:00+60 Call"}},
        {"a zoned RDATE of a rule the diary cannot hold",
         Calendar(Event("DTSTART;TZID=Europe/Berlin:20270104T100000\r\nRDATE;TZID=Asia/Tokyo:20270106T100000\r\n"
                        "DURATION:PT1H\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1;COUNT=2\r\nSUMMARY:Call\r\n")),
         {"T 2027-01-04 10:00+60 Call", "T 2027-02-01 10:00+60 Call", "T 2027-01-06 02:00+60 Call"}},
        {"a date beside an all-day rule",
         Calendar(Event("DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nRDATE;VALUE=DATE:20270106,20270111\r\n"
                        "SUMMARY:Off\r\n")),
         {"U 2027-01-04 Off weekly/1 01.00 to for ever", "U 2027-01-06 Off"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ImportOptions berlin;
        berlin.Zone = "Europe/Berlin";
        const ImportResult result = ImportCalendar(row.text, {"Todo"}, berlin);
        ASSERT_FALSE(result.Error) << *result.Error;
        const std::vector<std::string> lines = LinesOf(result);
        EXPECT_EQ(lines, row.entries) << ReportText(result.Report, true);
    }
}

// A file of which nothing can be read is refused whole, with what could not be read and of
// which component; one whose events were read is not, whatever came of them, and what could
// not be read is told with its component.
TEST(IcalImportFiles, OnlyAFileOfWhichNothingCanBeReadIsRefused)
{
    const std::string broken = Event("DTSTART:2027-99\r\nSUMMARY:Broken\r\n");
    const std::string endless =
        "BEGIN:VEVENT\r\nUID:u2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1\r\nSUMMARY:Firsts\r\nX-SEEN;VALUE=DATE:soon\r\nEND:VEVENT\r\n";
    struct Row {
        const char *name;
        std::string text;
        const char *refusal; // a part of the reason, or nullptr when it is not refused
        std::vector<const char *> reported;
    };
    const Row rows[] = {
        {"an event whose DTSTART cannot be read", Calendar(broken),
         "the file is not valid iCalendar: nothing in it could be read (u1 \"Broken\": Can't parse as DATE-TIME",
         {"u1  \"Broken\": an event without DTSTART"}},
        {"a calendar line alone", Calendar("SUBCALENDAR-NAME:Home\r\n"),
         "nothing in it could be read (the calendar: Parse error in property name: SUBCALENDAR-NAME)",
         {"\"(the calendar)\": a line that could not be read was left out"}},
        {"a calendar line and an event skipped for its rule", Calendar("SUBCALENDAR-NAME:Home\r\n" + endless), nullptr,
         {"u2  \"Firsts\": an endless rule", "u2  \"Firsts\": a property that could not be read was left out (Can't parse "
                                               "as DATE", "\"(the calendar)\": a line that could not be read"}},
        {"a broken event beside a good one",
         Calendar(broken + "BEGIN:VEVENT\r\nUID:u3\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270104\r\n"
                           "SUMMARY:Fine\r\nEND:VEVENT\r\n"),
         nullptr, {"u1  \"Broken\": an event without DTSTART"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ImportResult result = ImportCalendar(row.text, {"Todo"});
        if (row.refusal) {
            ASSERT_TRUE(result.Error);
            EXPECT_NE(result.Error->find(row.refusal), std::string::npos) << *result.Error;
            EXPECT_TRUE(result.Entries.empty());
        } else {
            EXPECT_FALSE(result.Error) << *result.Error;
        }
        const std::string report = ReportText(result.Report, true);
        for (const char *line : row.reported)
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
}

} // namespace
} // namespace tessaryn::exchange
