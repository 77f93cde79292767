// Calendar files as other programs write them (tests/fixtures/ical_real), imported into diaries
// in three zones: what the diary's day lists show over the files' years, occurrence by
// occurrence, is compared with an independent reader's expansion of the same file
// (reference_occurrences.py, on the icalendar and recurring_ical_events modules). A difference
// the import's report does not name is the worst fault: the user is told nothing and the diary
// is wrong. Each file's expected outcome is in the table, so a fix that makes one agree fails
// here until its row says so.

#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "engine/day_listing.h"
#include "exchange/ical_import.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tessaryn::exchange {
namespace {

using namespace std::chrono;

constexpr year_month_day kFirst{year(2017), January, day(1)};
constexpr year_month_day kLast{year(2026), December, day(31)};
constexpr std::array<const char *, 3> kZones{"Europe/Berlin", "Asia/Tokyo", "America/New_York"};

const std::string kFilesDir = std::string(TESSARYN_SOURCE_DIR) + "/tests/fixtures/ical_real/";
const std::string kScript = std::string(TESSARYN_SOURCE_DIR) + "/tests/exchange/reference_occurrences.py";

// How the diary's list of a file in a zone stands to the reference's.
enum class Outcome {
    Same,       // the same occurrences
    Reported,   // different, and the report names every entry that differs
    Unreported, // different where the report says nothing
};

const char *NameOf(Outcome o)
{
    return o == Outcome::Same ? "Same" : o == Outcome::Reported ? "Reported" : "Unreported";
}

struct FileRow {
    const char *file;
    std::array<Outcome, 3> outcomes; // in the order of kZones
    const char *why;                 // what the file tries, or what makes the diary differ where it does
};

constexpr Outcome S = Outcome::Same;
constexpr Outcome R = Outcome::Reported;
constexpr Outcome U = Outcome::Unreported;

// The outcomes in Berlin, Tokyo and New York.
const FileRow kFiles[] = {
    {"web_calendar_export.ics", {S, S, S},
     "Tokyo: the Berlin Monday evening choir is on Tuesdays there and the first-Tuesday book club on "
     "Wednesdays, so the rules' days move; New York: the Berlin series are an hour apart for weeks in "
     "spring and autumn, so the few occurrences are single entries"},
    {"mail_program_partial_zones.ics", {S, S, S},
     "the file's short VTIMEZONEs give way to the system's rules for the zone their name stands for "
     "(Europe/Berlin, also by its Windows name W. Europe Standard Time)"},
    {"overrides_and_cancellations.ics", {S, S, S},
     "Tokyo: the Berlin Thursday 18:00 series is on Fridays there, at 01:00 or 02:00 by Berlin's season"},
    {"utc_weekly_across_midnight.ics", {S, S, S}, "a UTC Monday 23:30 is a Tuesday in Berlin and in Tokyo"},
    {"tokyo_monthly_by_date.ics", {S, S, S},
     "New York: the 1st and 15th in Tokyo are the last day of the month and the 14th there"},
    {"chicago_weekdays.ics", {S, S, S},
     "Berlin and Tokyo: 17:00 in Chicago is the next day there, but for weeks of March"},
    {"spring_gap_new_york.ics", {S, S, S}, "02:30 in the spring gap is 03:30 EDT"},
    {"all_day_span_repeated.ics", {S, S, S}, "each day of each occurrence is a single untimed entry"},
    {"two_identical_rrules.ics", {S, S, S}, "the same RRULE given twice is the one rule"},
    {"rdate_also_exdate.ics", {S, S, S}, ""},
};

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command` through the shell; its output (stdout and stderr) and exit status.
std::pair<std::string, int> Run(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {"cannot start a shell", -1};
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string Quoted(const std::string &s) { return "'" + s + "'"; }

std::string IsoOf(year_month_day d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}

// Line breaks and tabs as blanks, no blanks around: the summary as the script gives it.
std::string Trimmed(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// The reference's lines of every file in every zone, by zone and file name; or why there are
// none (the reason to skip when the reader is not installed, else the failure).
struct ReferenceLists {
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> Lines;
    std::string Missing;
    std::string Failure;
};

ReferenceLists ReadReference()
{
    ReferenceLists lists;
    // The Debian packages are the system interpreter's; another python3 first in PATH may lack them.
    std::string python;
    for (const char *candidate : {"/usr/bin/python3", "python3"}) {
        const auto [said, status] = Run(std::string(candidate) + " " + Quoted(kScript) + " --probe");
        if (status == 0) {
            python = candidate;
            break;
        }
        // 127: the shell found no such program; 77: the script found a module missing.
        if (status != 127 && status != 77) {
            lists.Failure = std::string(candidate) + " " + kScript + " --probe failed:\n" + said;
            return lists;
        }
        lists.Missing += std::string(candidate) + ": " + (status == 127 ? "not found\n" : said);
    }
    if (python.empty()) {
        lists.Missing = "no python3 with the icalendar and recurring_ical_events modules (python3-icalendar, "
                        "python3-recurring-ical-events):\n" + lists.Missing;
        return lists;
    }
    lists.Missing.clear();
    std::string zones;
    for (const char *zone : kZones)
        zones += (zones.empty() ? "" : ",") + std::string(zone);
    std::string command = python + " " + Quoted(kScript) + " " + IsoOf(kFirst) + " " + IsoOf(kLast) + " " + zones;
    for (const FileRow &row : kFiles)
        command += " " + Quoted(kFilesDir + row.file);
    const auto [output, status] = Run(command);
    if (status != 0) {
        lists.Failure = "the reference reader failed (" + std::to_string(status) + "):\n" + output;
        return lists;
    }
    std::istringstream in(output);
    std::vector<std::string> *section = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# ", 0) == 0) {
            const std::size_t blank = line.find(' ', 2);
            const std::string path = line.substr(blank + 1);
            section = &lists.Lines[{line.substr(2, blank - 2), path.substr(path.rfind('/') + 1)}];
        } else if (section != nullptr) {
            section->push_back(line);
        }
    }
    return lists;
}

// What the diary's day view lists on each day of the window, in the script's form: timed and
// all-day entries that are not crossed out (the script leaves cancelled events out, and to-dos).
std::vector<std::string> DiaryLines(const DiaryStore &store)
{
    class Sink : public ListingSink {
    public:
        explicit Sink(const EntryTable &entries) : entries(entries) {}
        void AddLine(const ListedLine &line) override
        {
            const DiaryEntry e = entries[line.Record];
            if (!e.IsActive())
                return;
            std::string time = "all-day";
            if (e.ItemType == kTimed) {
                char text[8];
                std::snprintf(text, sizeof text, "%02d:%02d", e.StartTime / 60, e.StartTime % 60);
                time = text;
            }
            Lines.push_back(IsoOf(DayNumberToDate(static_cast<std::uint16_t>(line.Day))) + " " + time + " " +
                            Trimmed(AnsiToUtf8(e.ItemText)));
        }
        const EntryTable &entries;
        std::vector<std::string> Lines;
    } sink(store.Entries);
    ListContext context;
    context.View = ViewChoice::Day;
    context.DayShowTodos = false;
    const DayListingPass pass(store.Entries, kFirst, kLast);
    for (sys_days d = kFirst; d <= sys_days(kLast); d += days(1))
        pass.List(kDayViewTarget, year_month_day(d), context, sink);
    std::sort(sink.Lines.begin(), sink.Lines.end());
    return std::move(sink.Lines);
}

// Whether a report line can account for a difference in the day lists: one about a field the
// lists do not show (the location, the memo, an alarm) cannot.
bool SpeaksOfListedFields(const ReportLine &line)
{
    std::string reason = line.Reason;
    std::transform(reason.begin(), reason.end(), reason.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char *other : {"location", "attendee", "alarm", "description", "to-do"})
        if (reason.find(other) != std::string::npos)
            return false;
    return true;
}

struct Comparison {
    std::vector<std::string> ReferenceOnly;
    std::vector<std::string> DiaryOnly;
    std::vector<std::string> Unnamed; // the differing lines whose summary no report line names

    Outcome Result() const
    {
        return ReferenceOnly.empty() && DiaryOnly.empty() ? Outcome::Same
               : Unnamed.empty()                          ? Outcome::Reported
                                                          : Outcome::Unreported;
    }

    // The first `most` lines of each kind.
    std::string Told(std::size_t most) const
    {
        std::string text;
        const auto tell = [&](const char *heading, const std::vector<std::string> &lines) {
            if (lines.empty())
                return;
            text += std::string(heading) + " (" + std::to_string(lines.size()) + "):\n";
            for (std::size_t i = 0; i < lines.size() && i < most; ++i)
                text += "    " + lines[i] + "\n";
        };
        tell("  reference only", ReferenceOnly);
        tell("  diary only", DiaryOnly);
        tell("  not named in the report", Unnamed);
        return text;
    }
};

// The date and the summary of a line, without its time.
std::string DayAndSummary(const std::string &line)
{
    const std::size_t date = line.find(' ');
    const std::size_t time = line.find(' ', date + 1);
    return line.substr(0, date) + (time == std::string::npos ? std::string() : line.substr(time));
}

Comparison Compare(const std::vector<std::string> &reference, const std::vector<std::string> &diary,
                   const ExchangeReport &report)
{
    Comparison c;
    std::set_difference(reference.begin(), reference.end(), diary.begin(), diary.end(), std::back_inserter(c.ReferenceOnly));
    std::set_difference(diary.begin(), diary.end(), reference.begin(), reference.end(), std::back_inserter(c.DiaryOnly));
    // A line of one side whose day and summary the other side has too differs in its time only.
    std::multiset<std::string> referenceDays, diaryDays;
    for (const std::string &line : c.ReferenceOnly)
        referenceDays.insert(DayAndSummary(line));
    for (const std::string &line : c.DiaryOnly)
        diaryDays.insert(DayAndSummary(line));
    const auto named = [&report](const std::string &summary, bool timeOnly) {
        for (const std::vector<ReportLine> *lines : {&report.Inexact, &report.Skipped})
            for (const ReportLine &line : *lines) {
                if (Trimmed(line.Summary) != summary || !SpeaksOfListedFields(line))
                    continue;
                // That a series keeps one time of day while the zones change their clocks apart
                // says its time moves, not its day.
                if (line.Reason.find("change their clocks") != std::string::npos && !timeOnly)
                    continue;
                return true;
            }
        return false;
    };
    for (const auto &[lines, otherDays] : {std::pair{&c.ReferenceOnly, &diaryDays}, std::pair{&c.DiaryOnly, &referenceDays}})
        for (const std::string &line : *lines) {
            // "2025-01-07 00:30 Summary": the summary after the date and the time.
            const std::size_t at = line.find(' ', line.find(' ') + 1);
            const std::string summary = at == std::string::npos ? std::string() : line.substr(at + 1);
            if (!named(summary, otherDays->count(DayAndSummary(line)) > 0))
                c.Unnamed.push_back(line);
        }
    return c;
}

class IcalReference : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        delete reference;
        reference = nullptr;
    }

    // The reference's lists, read once for the test program.
    static const ReferenceLists &Reference()
    {
        if (reference == nullptr)
            reference = new ReferenceLists(ReadReference());
        return *reference;
    }

    static ImportResult Imported(const std::string &text, const DiaryStore &store, const char *zone)
    {
        ImportOptions options;
        options.Zone = zone;
        options.Diary = &store.Entries;
        return ImportCalendar(text, store.TodoListNames, options);
    }

    static ReferenceLists *reference;
};

ReferenceLists *IcalReference::reference = nullptr;

TEST_F(IcalReference, EachFileListsWhatTheReferenceReaderSeesOrTheReportSaysWhyNot)
{
    // TESSARYN_SHOW_DIFFERENCES=1 prints every file's differences, also where they are expected.
    const bool showAll = std::getenv("TESSARYN_SHOW_DIFFERENCES") != nullptr;
    const ReferenceLists &reference = Reference();
    if (!reference.Missing.empty())
        GTEST_SKIP() << reference.Missing;
    ASSERT_EQ(reference.Failure, "");
    for (const FileRow &row : kFiles) {
        const std::string text = ReadFile(kFilesDir + row.file);
        ASSERT_FALSE(text.empty()) << row.file;
        for (std::size_t z = 0; z < kZones.size(); ++z) {
            SCOPED_TRACE(std::string(row.file) + " in " + kZones[z]);
            const auto found = reference.Lines.find({kZones[z], row.file});
            ASSERT_NE(found, reference.Lines.end());
            ASSERT_FALSE(found->second.empty()) << "the reference lists nothing: no window around the events?";
            DiaryStore store;
            const ImportResult imported = Imported(text, store, kZones[z]);
            ASSERT_FALSE(imported.Error) << *imported.Error;
            AddImported(store, imported);
            const Comparison c = Compare(found->second, DiaryLines(store), imported.Report);
            EXPECT_EQ(NameOf(c.Result()), std::string(NameOf(row.outcomes[z])))
                << "(expected because: " << row.why << ")\n"
                << c.Told(8) << ReportText(imported.Report, true);
            if (showAll && c.Result() != Outcome::Same)
                std::printf("%s in %s: %s\n%s%s\n", row.file, kZones[z], NameOf(c.Result()), c.Told(1000).c_str(),
                            ReportText(imported.Report, true).c_str());
        }
    }
}

// The tool's --into: a file imported into the diary that holds its first import adds nothing,
// and refuses or skips nothing the first import did not.
TEST_F(IcalReference, ASecondImportIntoTheSameDiaryAddsNothing)
{
    for (const FileRow &row : kFiles) {
        const std::string text = ReadFile(kFilesDir + row.file);
        for (const char *zone : kZones) {
            SCOPED_TRACE(std::string(row.file) + " in " + zone);
            DiaryStore store;
            const ImportResult first = Imported(text, store, zone);
            ASSERT_FALSE(first.Error) << *first.Error;
            AddImported(store, first);
            const std::size_t records = store.Entries.size();
            const ImportResult second = Imported(text, store, zone);
            ASSERT_FALSE(second.Error) << *second.Error;
            EXPECT_EQ(second.Report.Done, 0) << ReportText(second.Report, true);
            EXPECT_TRUE(second.Entries.empty()) << ReportText(second.Report, true);
            for (const ReportLine &line : second.Report.Skipped) {
                const bool skippedBefore =
                    std::find(first.Report.Skipped.begin(), first.Report.Skipped.end(), line) != first.Report.Skipped.end();
                if (!skippedBefore) {
                    EXPECT_NE(line.Reason.find("already in the diary"), std::string::npos)
                        << line.Uid << " " << line.Summary << ": " << line.Reason;
                }
            }
            AddImported(store, second);
            EXPECT_EQ(store.Entries.size(), records);
        }
    }
}

} // namespace
} // namespace tessaryn::exchange
