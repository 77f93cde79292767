// Reading a calendar text into libical's components: the same components as libical's own
// string reader gives, for every shape of line ends and folding, and long lines kept whole.

#include "data/ansi_text.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_import.h"
#include "exchange/memo_text.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <string>

namespace tessaryn::exchange {
namespace {

// The components as libical writes them back, or "(none)".
std::string Written(icalcomponent *root)
{
    if (root == nullptr)
        return "(none)";
    char *text = icalcomponent_as_ical_string_r(root);
    std::string written = text != nullptr ? text : "";
    std::free(text);
    icalcomponent_free(root);
    return written;
}

std::string Calendar(const std::string &description, const std::string &end = "\r\n")
{
    return "BEGIN:VCALENDAR" + end + "VERSION:2.0" + end + "PRODID:-//t//t//EN" + end + "BEGIN:VEVENT" + end +
           "UID:u1" + end + "DTSTART;VALUE=DATE:20270101" + end + "SUMMARY:Read" + end + "DESCRIPTION:" + description +
           end + "END:VEVENT" + end + "END:VCALENDAR" + end;
}

TEST(IcalCalendar, ParseGivesWhatLibicalsOwnReaderGives)
{
    const std::string longLine(5000, 'x');
    struct Row {
        const char *name;
        std::string text;
    };
    const Row rows[] = {
        {"CR LF line ends", Calendar("one")},
        {"LF line ends", Calendar("one", "\n")},
        {"CR line ends with short lines", Calendar("one", "\r")},
        {"CR line ends, then LF ones", Calendar("one", "\r") + "X-MORE:1\nX-MORE:2\n"},
        {"folded by a space and a tab", Calendar("one\r\n two\r\n\tthree")},
        {"lines of 79, 80 and 81 bytes", Calendar(std::string(67, 'a') + "\r\nX-B:" + std::string(75, 'b') +
                                                  "\r\nX-C:" + std::string(77, 'c'))},
        {"a line of 5000 bytes, folded in the middle", Calendar(longLine + "\r\n " + longLine)},
        {"no line end at the end", Calendar("one").substr(0, Calendar("one").size() - 2)},
        {"blank lines between", Calendar("one\r\n\r\n\r\n")},
        {"text after a NUL is not read", Calendar("one") + std::string(1, '\0') + "BEGIN:VCALENDAR\r\n"},
        {"empty", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Written(ParseCalendarText(row.text)), Written(icalparser_parse_string(row.text.c_str()))) << row.name;
}

// A description on one line of any length comes into the memo byte for byte, up to the most a
// record holds; also in a file whose lines end in CR alone, which libical's reader broke after
// 79 bytes.
TEST(IcalCalendar, ALongUnfoldedLineIsReadWhole)
{
    std::string text; // two- and three-octet characters, so that a piece may end inside one
    while (text.size() < 3700)
        text += "caf\xC3\xA9 \xE2\x82\xAC ";
    text += "end";
    const std::string memo = Utf8ToAnsi(text);
    ASSERT_LT(memo.size(), 3800U);
    struct Row {
        const char *name;
        std::string description;
        std::string end;
        std::string expected;
    };
    const std::string huge(2 * 1024 * 1024, 'y');
    const Row rows[] = {
        {"CR LF", text, "\r\n", memo},
        {"CR alone", text, "\r", memo},
        {"two megabytes, cut to a record's most", huge, "\r\n", std::string(3800, 'y')},
    };
    for (const Row &row : rows) {
        const ImportResult result = ImportCalendar(Calendar(row.description, row.end), {"Todo"});
        ASSERT_FALSE(result.Error) << row.name << ": " << *result.Error;
        ASSERT_EQ(result.Entries.size(), 1U) << row.name;
        const std::string memo = MemoPlainText(result.Entries[0].MemoText.str());
        EXPECT_TRUE(memo == row.expected) << row.name << ": " << memo.size() << " bytes, " << row.expected.size()
                                          << " expected";
    }
}

} // namespace
} // namespace tessaryn::exchange
