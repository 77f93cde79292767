#include "views/entry_line_model.h"

#include "engine/line_text.h"
#include "tests/engine/engine_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tessaryn::views {
namespace {

using test::Entry;

// The lines of `entries` given in store order to a list of `list`, as the model orders them.
std::vector<std::string> ModelOrder(const EntryTable &table, LineList list)
{
    ListedLines lines;
    const ListContext context;
    for (std::uint32_t i = 0; i < table.size(); ++i)
        lines.Add(table, context, ListedLine{i, 0, kDayViewTarget, list});
    EntryLineModel model;
    model.Assign(std::move(lines));
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.MakeLine(row).Line + "#" + std::to_string(model.MakeLine(row).Item.EntryIndex));
    return texts;
}

// The same lines in the order every list keeps: by LineTextLess, equal texts in store order.
std::vector<std::string> ExpectedOrder(const EntryTable &table, LineList list)
{
    std::vector<std::pair<std::string, std::uint32_t>> lines;
    for (std::uint32_t i = 0; i < table.size(); ++i)
        lines.emplace_back(FinishLine(table, ListContext(), ListedLine{i, 0, kDayViewTarget, list}).Text, i);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto &a, const auto &b) { return LineTextLess(a.first, b.first); });
    std::vector<std::string> texts;
    for (const auto &[text, record] : lines)
        texts.push_back(text + "#" + std::to_string(record)); // the record is its RecordIndex
    return texts;
}

// Texts that agree far past their first bytes, differ in case alone or not at all, and lines of
// every type at a few times, in the lists whose prefixes differ (times and blanks in a week day,
// times and none in the day's timed list, none at all in the untimed list).
TEST(EntryLineModel, SortsAsLineTextLessWithEqualTextsInStoreOrder)
{
    std::vector<DiaryEntry> entries;
    const std::string shared = "Review of the yearly report, part ";
    const char *texts[] = {"b", "B", "a", "A", "", "b", "\xC9t\xE9", "\xE9t\xE9", "e", "Z"};
    std::mt19937 random(7);
    const std::uint8_t types[] = {kTimed, kUntimed, kAnniversary, kTodo};
    // Enough lines that a long list's way of sorting is taken too.
    for (int i = 0; i < 5000; ++i) {
        const std::string tail = texts[random() % std::size(texts)];
        DiaryEntry e = Entry(types[random() % 4], 0, random() % 3 == 0 ? tail : shared + tail);
        e.StartTime = static_cast<std::uint16_t>((random() % 5) * 375); // 1500: a damaged time
        e.RecordIndex = static_cast<std::uint32_t>(i); // tells lines of equal text apart
        entries.push_back(e);
    }
    const EntryTable table(entries);
    for (const LineList list : {LineList::WeekDay, LineList::MonthCell, LineList::DayTimed, LineList::DayUntimed}) {
        SCOPED_TRACE(static_cast<int>(list));
        EXPECT_EQ(ModelOrder(table, list), ExpectedOrder(table, list));
    }
}

} // namespace
} // namespace tessaryn::views
