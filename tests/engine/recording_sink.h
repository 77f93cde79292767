#pragma once
// A listing sink that keeps every line and cell it receives, for the engine's tests.

#include "engine/day_listing.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn::test {

class RecordingSink : public FinishedLineSink {
public:
    struct Line {
        LineList List;
        int Number;
        std::string Text;
        DayItem Item;
    };

    void AddFinishedLine(LineList list, int number, std::string line, DayItem item) override
    {
        lines.push_back({list, number, std::move(line), std::move(item)});
    }
    void SetYearCell(int column, int row, std::string text, std::int64_t recordIndex) override
    {
        cells[{column, row}] = {std::move(text), recordIndex};
    }

    // The texts sent to one list, sorted as the lists sort them.
    std::vector<std::string> Sorted(LineList list, int number = 0) const
    {
        std::vector<std::string> texts;
        for (const Line &l : lines)
            if (l.List == list && l.Number == number)
                texts.push_back(l.Text);
        std::stable_sort(texts.begin(), texts.end(), [](const std::string &a, const std::string &b) {
            return LineTextLess(a, b);
        });
        return texts;
    }

    std::vector<Line> lines;
    std::map<std::pair<int, int>, std::pair<std::string, std::int64_t>> cells;
};

} // namespace tessaryn::test

namespace tessaryn {

// For the failure messages of tests that loop over targets.
inline std::ostream &operator<<(std::ostream &out, ListTarget target)
{
    static const char *const kKinds[] = {"day view", "month cell", "week day", "year grid", "to-do list"};
    return out << kKinds[static_cast<int>(target.Kind)] << ' ' << target.Index << ',' << target.Row;
}

} // namespace tessaryn
