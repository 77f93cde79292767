// The export as other calendars read it: no TEXT value is empty, and the lines are folded by
// octets with no control character in them.

#include "data/ansi_text.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <string>
#include <utility>
#include <vector>

namespace tessaryn::exchange {
namespace {

constexpr std::int64_t kStamp = 1'800'000'000;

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

private:
    icalcomponent *root_;
    icalcomponent *item_ = nullptr;
};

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
