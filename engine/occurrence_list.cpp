#include "engine/occurrence_list.h"

#include "engine/repeat_rules.h"

#include <algorithm>

namespace tessaryn {

std::optional<std::uint16_t> OccurrenceList::DateOf(int n) const
{
    if (n < 1 || n > kMaxListedOccurrences)
        n = kMaxListedOccurrences;
    if (n > Count())
        return std::nullopt;
    return Dates[static_cast<std::size_t>(n - 1)];
}

OccurrenceList FillOccurrenceList(const DiaryEntry &editRecord, std::uint16_t selected)
{
    OccurrenceList list;
    int d = editRecord.ItemDate;
    for (int step = 0; step < kMaxOccurrenceSteps; ++step) {
        if (OccursOn(d, editRecord))
            list.Dates.push_back(static_cast<std::uint16_t>(d));
        if (d == selected)
            list.Selected = list.Count();
        ++d;
        if (list.Count() >= kMaxListedOccurrences || d > kLastSearchDay)
            break;
    }
    return list;
}

bool ExceptionList::Disable(std::uint16_t date)
{
    if (dates_.size() >= kMaxExceptions)
        return false;
    dates_.push_back(date);
    return true;
}

void ExceptionList::Enable(std::uint16_t date)
{
    if (auto it = std::find(dates_.begin(), dates_.end(), date); it != dates_.end())
        dates_.erase(it);
}

bool ExceptionList::Contains(std::uint16_t date) const
{
    return std::find(dates_.begin(), dates_.end(), date) != dates_.end();
}

} // namespace tessaryn
