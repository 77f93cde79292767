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
#include <memory>
#include <optional>
#include <span>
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

// A line the listing found: which record, on which day, for which list; a few bytes of plain
// values, made without reading the record where the walk already knows enough. The table and
// context its list was read with come to the sink once, before the list's lines (BeginList).
// What the line shows is made from them only when it is wanted (FinishLine), so a list keeps
// its lines for little.
struct ListedLine {
    std::uint32_t Record = 0; // the record's index in the table
    std::int32_t Day = 0;     // the day number the line stands on
    ListTarget Target;
    LineList List = LineList::DayTimed;
    // The list's number: the target's Index of a month cell or week day, otherwise 0.
    int Number() const { return List == LineList::MonthCell || List == LineList::WeekDay ? Target.Index : 0; }
};

class ListingSink {
public:
    virtual ~ListingSink() = default;
    // A list begins: its lines are records of `entries`, listed with `context`. Both are the
    // caller's and may go when the listing returns: a sink that keeps lines for later keeps a
    // copy of what it needs of them.
    virtual void BeginList(const EntryTable &entries, const ListContext &context) { (void)entries, (void)context; }
    virtual void AddLine(const ListedLine &line) = 0;
    // A year grid cell; recordIndex is -1 for the "#" of a full block.
    virtual void SetYearCell(int column, int row, std::string text, std::int64_t recordIndex)
    {
        (void)column, (void)row, (void)text, (void)recordIndex;
    }
};

// What a listed line shows: its text (Windows-1252, after the time prefix of its list) and
// its DayItem.
struct FinishedLine {
    std::string Text;
    DayItem Item;
};

// The line as its list shows it, read from the table and context it was listed with. A record
// no longer in the table gives an empty line.
FinishedLine FinishLine(const EntryTable &entries, const ListContext &context, const ListedLine &line);
// What comes before the entry's text on a line of `list`: the start time's five characters
// and a blank on a timed line, four blanks on another line of a week day or month cell, and
// nothing on the day view's untimed and to-do lists.
std::string LinePrefix(std::uint8_t itemType, std::uint16_t startTime, LineList list, const ListContext &context);

// A sink of finished lines: each line's text and DayItem are made as it comes.
class FinishedLineSink : public ListingSink {
public:
    void BeginList(const EntryTable &entries, const ListContext &context) final
    {
        entries_ = &entries;
        context_ = &context;
    }
    void AddLine(const ListedLine &line) final
    {
        FinishedLine finished = FinishLine(*entries_, *context_, line);
        AddFinishedLine(line.List, line.Number(), std::move(finished.Text), std::move(finished.Item));
    }
    virtual void AddFinishedLine(LineList list, int number, std::string line, DayItem item) = 0;

private:
    // The current list's, held only while the listing runs.
    const EntryTable *entries_ = nullptr;
    const ListContext *context_ = nullptr;
};

// A record as the walk tests it: a dated entry by its Rule (a single date is a daily rule from
// its date to its date), a to-do by its dates, read from its record (its Rule is unused). 32
// bytes, walked in store order; a record no list shows (not an entry, or without text) has
// none. The slot also says what the lists ask of a dated entry, so a line that falls is listed
// without reading its record.
struct RuleSlot {
    CompiledRule Rule;
    std::uint32_t Index : 27 = 0;
    std::uint32_t YearPlace : 1 = 0;     // it can take a place in the year grid
    std::uint32_t Type : 2 = 0;          // ItemType - 1
    std::uint32_t Active : 1 = 0;        // not crossed out
    std::uint32_t DisabledDates : 1 = 0; // it has disabled dates

    bool IsTodo() const { return Type == kTodo - 1; }
    friend bool operator==(const RuleSlot &, const RuleSlot &) = default;
};
inline constexpr std::uint32_t kMaxSlotIndex = EntryTable::kMaxRecords - 1;

// The slots of a table's listable records in store order: each record's rule compiled once.
// An index compiled here stays as it is; one that follows a table's writes is kept by the
// RuledStore that holds the table (engine/ruled_store.h), which alone may update it.
class RuleIndex {
public:
    RuleIndex() = default;
    // Compiles every record; reads them without keeping any.
    explicit RuleIndex(const EntryTable &entries);
    const std::vector<RuleSlot> &Slots() const { return slots_; }
    // The dated slots' disabled dates, each as day << 32 | record, sorted: a listing finds a
    // day's among them without reading any record.
    const std::vector<std::uint64_t> &DisabledKeys() const { return disabled_; }

private:
    friend class RuledStore;
    void Rebuild(const EntryTable &entries);
    // Record i was written (replaced or appended); i at or past the table's end drops its slot.
    void Update(const EntryTable &entries, std::uint32_t i);
    // The table was cut to n records.
    void Truncate(std::size_t n);

    std::vector<RuleSlot> slots_;
    std::vector<std::uint64_t> disabled_;
};

// Lists the entries on `date` for `target` from the table's index. An invalid date, or a
// target no view has (IsListed), adds nothing.
void ListDayEntries(const EntryTable &entries, const RuleIndex &rules, ListTarget target,
                    std::chrono::year_month_day date, const ListContext &context, ListingSink &sink);
// The same with the rules compiled for this one call (the tool, a test).
void ListDayEntries(const EntryTable &entries, ListTarget target, std::chrono::year_month_day date,
                    const ListContext &context, ListingSink &sink);

// The same listing for a fill over many days (a week, a month, the year planner). The pass
// reads the table and the index it was made from; make a new one after the table changes. A
// pass may be listed from one thread at a time.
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
    // Picks the slots the lists walk from `rules`, which outlives the pass.
    void Keep(const RuleIndex &rules, int firstDay, int lastDay);

    const EntryTable *table_ = nullptr;
    // The rules of the pass made without an index: compiled for it and held by it.
    std::unique_ptr<const RuleIndex> compiled_;
    // The slots the lists walk: the index's own over a short range, else those that can fall.
    std::span<const RuleSlot> slots_;
    std::span<const RuleSlot> yearSlots_; // those a year grid walks
    std::vector<RuleSlot> kept_;
    std::vector<RuleSlot> keptYear_; // the kept records that can take a place in the year grid
    std::span<const std::uint64_t> disabled_; // the index's DisabledKeys of the days
};

// The date test for to-dos: on day `d`, with today.
bool TodoShownOn(const DiaryEntry &e, int d, int today, ListTarget target);
// The view test for to-dos: false when the day is disabled, and for a to-do when the chosen
// view does not show to-dos.
bool TodoAllowedInView(const DiaryEntry &e, bool disabled, const ListContext &context);

// True when the day is one of the entry's disabled dates.
bool IsDisabledOn(const DiaryEntry &e, int d);

} // namespace tessaryn
