#pragma once
// The numbered occurrences of the entry being edited, and its list of disabled dates as the
// occurrence dialog keeps it while the editor is open.

#include "data/diary_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn {

inline constexpr int kMaxListedOccurrences = 1999;
inline constexpr int kMaxOccurrenceSteps = 30000;

struct OccurrenceList {
    std::vector<std::uint16_t> Dates; // occurrence n is Dates[n - 1]
    int Selected = 0; // the number of the occurrence on the selected day, or of the last before it

    int Count() const { return static_cast<int>(Dates.size()); }
    // The date of occurrence n; n outside 1..1999 reads as 1999; none beyond the count.
    std::optional<std::uint16_t> DateOf(int n) const;
};

// Walks day by day from the entry's first date, at most 30000 days and no further than
// 31 December 2049, listing up to 1999 occurrences. Disabled dates are listed like the others.
OccurrenceList FillOccurrenceList(const DiaryEntry &editRecord, std::uint16_t selected);

// The disabled dates in the order they were added; a date may be in the list twice.
class ExceptionList {
public:
    ExceptionList() = default;
    explicit ExceptionList(std::vector<std::uint16_t> dates) : dates_(std::move(dates)) {}

    // Appends the date; false (and nothing changes) when the entry already has 255.
    bool Disable(std::uint16_t date);
    // Removes the first copy of the date, if any.
    void Enable(std::uint16_t date);
    bool Contains(std::uint16_t date) const;
    std::size_t Size() const { return dates_.size(); }
    const std::vector<std::uint16_t> &Dates() const { return dates_; }

private:
    std::vector<std::uint16_t> dates_;
};

// The message for a refused 256th disabled date.
inline constexpr const char *kTooManyDisabledDates =
    "This entry already has 255 disabled dates, the most a diary entry can hold. Enable one before you disable another.";

} // namespace tessaryn
