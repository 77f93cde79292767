#pragma once
// What falls on a date, line by line, for every list of every view. ListDayEntries walks the
// store in order and hands each line to the caller's sink; the sorted lists order them with
// LineTextLess. The year grid receives cells instead of lines.

#include "data/diary_types.h"
#include "data/entry_table.h"
#include "engine/line_text.h"
#include "engine/list_context.h"
#include "engine/list_target.h"
#include "engine/repeat_rules.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaryn {

// The lists a line can go to: the target's list, the day view's split into its timed and
// untimed lists. The year grid receives cells instead (SetYearCell).
enum class LineList {
    DayTimed,   // the day view's Timed entries
    DayUntimed, // the day view's other entries
    MonthCell,  // a month cell; the number is the target's Index
    WeekDay,    // a week day list; the number is the target's Index (1 = Monday)
    TodoList,
};

class ListingSink {
public:
    virtual ~ListingSink() = default;
    virtual void AddLine(LineList list, int number, std::string line, DayItem item) = 0;
    // A year grid cell; recordIndex is -1 for the "#" of a full block.
    virtual void SetYearCell(int column, int row, std::string text, std::int64_t recordIndex)
    {
        (void)column, (void)row, (void)text, (void)recordIndex;
    }
};

// A record as the walk tests it: a dated entry is a daily rule from its date to its date, a
// to-do carries kTodoSlot and is tested by its dates. 32 bytes, walked in store order; a
// record no list shows (not an entry, or without text) has none.
struct RuleSlot {
    CompiledRule Rule;
    std::uint32_t Index : 31 = 0;
    std::uint32_t YearPlace : 1 = 0; // it can take a place in the year grid
};
inline constexpr std::uint8_t kTodoSlot = 0xFF;

// The slots of a table's listable records in store order: each record's rule compiled once.
// Whoever writes the table keeps its index current in the same step (Update for each record a
// write replaced or added, Truncate after a truncation), so the slots always match the records.
class RuleIndex {
public:
    RuleIndex() = default;
    // Compiles every record; reads them without keeping any.
    explicit RuleIndex(const EntryTable &entries);
    void Rebuild(const EntryTable &entries);
    // Record i was written (replaced or appended); i at or past the table's end drops its slot.
    void Update(const EntryTable &entries, std::uint32_t i);
    // The table was cut to n records.
    void Truncate(std::size_t n);
    const std::vector<RuleSlot> &Slots() const { return slots_; }

private:
    std::vector<RuleSlot> slots_;
};

// Lists the entries on `date` for `target` from the table's index. An invalid date, or a
// target no view has (IsListed), adds nothing.
void ListDayEntries(const EntryTable &entries, const RuleIndex &rules, ListTarget target,
                    std::chrono::year_month_day date, const ListContext &context, ListingSink &sink);
// The same with the rules compiled for this one call (the tool, a test).
void ListDayEntries(const EntryTable &entries, ListTarget target, std::chrono::year_month_day date,
                    const ListContext &context, ListingSink &sink);

// The same listing for a fill over many days (a week, a month, the year planner). The pass
// takes the index as it is when it is made; make a new one after the table changes.
class DayListingPass {
public:
    // A pass for the days first..last leaves out the records that cannot fall in them.
    DayListingPass(const EntryTable &entries, const RuleIndex &rules, std::chrono::year_month_day first,
                   std::chrono::year_month_day last);
    // The same with the rules compiled for this pass.
    DayListingPass(const EntryTable &entries, std::chrono::year_month_day first, std::chrono::year_month_day last);
    // The pass reads the table it was made from: never a temporary one.
    DayListingPass(EntryTable &&, const RuleIndex &, std::chrono::year_month_day, std::chrono::year_month_day) = delete;
    DayListingPass(EntryTable &&, std::chrono::year_month_day, std::chrono::year_month_day) = delete;
    // Exactly what ListDayEntries adds for the same arguments, for a date within the pass's days.
    void List(ListTarget target, std::chrono::year_month_day date, const ListContext &context,
              ListingSink &sink) const;

private:
    // Keeps a slot whose record can fall in firstDay..lastDay (a to-do always can).
    void KeepIfItCanFall(const RuleSlot &slot, int firstDay, int lastDay);

    const EntryTable *table_ = nullptr;
    std::vector<RuleSlot> slots_;
    std::vector<RuleSlot> yearSlots_; // the records that can take a place in the year grid
};

// The date test for to-dos: on day `d`, with today.
bool TodoShownOn(const DiaryEntry &e, int d, int today, ListTarget target);
// The view test for to-dos: false when the day is disabled, and for a to-do when the chosen
// view does not show to-dos.
bool TodoAllowedInView(const DiaryEntry &e, bool disabled, const ListContext &context);
// The line for one entry that passed the date test.
void AddEntryLine(const DiaryEntry &e, int d, ListTarget target, const ListContext &context, ListingSink &sink);

// True when the day is one of the entry's disabled dates.
bool IsDisabledOn(const DiaryEntry &e, int d);

} // namespace tessaryn
