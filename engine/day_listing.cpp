#include "engine/day_listing.h"

#include "data/bits.h"
#include "data/date_rules.h"
#include "data/minutes_text.h"
#include "engine/repeat_rules.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace tessaryn {

namespace {

// The year grid's 2 x 2 block of one day: four places, then "#" in all four.
// Once a day's block shows "#", no later record of the day can change the grid: the walk ends.
constexpr int kBlockFull = 5;

struct YearBlock {
    int Placed = 0;
    int ColStep = 0;
    int RowStep = 0;
};

bool TakesYearPlace(const DiaryEntry &e)
{
    return e.Symbol > 32 && TestBit(e.ItemFlags, kFlagSymbol) && TestBit(e.ItemFlags, kFlagActive);
}

// Whole hours of a duration as the year grid codes them: the leading two digits of the
// duration written as hh:mm.
int DurationHours(const DiaryEntry &e)
{
    if (e.ItemType != kTimed)
        return 0;
    const std::string lead = MinutesToText(e.Duration, EnglishLocale()).substr(0, 2);
    int hours = 0;
    for (char c : lead) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return 0;
        hours = hours * 10 + (c - '0');
    }
    return hours;
}

// The start time as the lists show it: five characters and a blank.
std::string TimePrefix(const DiaryEntry &e, const ListContext &context)
{
    std::string time = MinutesToText(e.StartTime, *context.Locale);
    time.resize(5, ' ');
    time += ' ';
    return time;
}

// `prefix` then `text` in one allocation.
std::string Joined(std::string_view prefix, std::string_view text)
{
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    return line;
}

// The lines of the day view, a month cell and a week day list.
void AddViewLine(const DiaryEntry &e, int d, ListTarget target, const ListContext &context, ListingSink &sink)
{
    if (target.Kind == TargetKind::DayView) {
        if (e.ItemType == kTimed)
            sink.AddLine(LineList::DayTimed, 0, Joined(TimePrefix(e, context), e.ItemText),
                         FillDayItem(e, d, target, context));
        else if (e.ItemType != kTodo || context.DayShowTodos)
            sink.AddLine(LineList::DayUntimed, 0, e.ItemText.str(), FillDayItem(e, d, target, context));
        return;
    }
    const bool month = target.Kind == TargetKind::MonthCell;
    if (month && !e.IsActive())
        return;
    // The time's five characters and a blank, or three blanks and one.
    const std::string prefix = e.ItemType == kTimed ? TimePrefix(e, context) : std::string("    ");
    sink.AddLine(month ? LineList::MonthCell : LineList::WeekDay, target.Index, Joined(prefix, e.ItemText),
                 FillDayItem(e, d, target, context));
}

// The entry's mark in the day's block of the year grid, or "#" over the block for a fifth.
void PlaceInYearGrid(const DiaryEntry &e, ListTarget target, ListingSink &sink, YearBlock &block)
{
    if (!TakesYearPlace(e))
        return;
    const int col = target.Index;
    const int row = target.Row;
    if (block.Placed < 4) {
        std::string text(1, static_cast<char>(e.Symbol));
        text += static_cast<char>(DurationHours(e));
        text += e.ItemText;
        sink.SetYearCell(col + block.ColStep, row + block.RowStep, std::move(text), e.RecordIndex);
        ++block.RowStep;
        ++block.Placed;
        if (block.Placed == 2) {
            block.RowStep = 0;
            block.ColStep = 1;
        }
    } else if (block.Placed == 4) {
        // A fifth mark does not fit: the whole block says so. Later entries of the day
        // would write the same "#" again, so it is written once.
        block.Placed = kBlockFull;
        sink.SetYearCell(col, row, "#", -1);
        sink.SetYearCell(col, row + 1, "#", -1);
        sink.SetYearCell(col + 1, row, "#", -1);
        sink.SetYearCell(col + 1, row + 1, "#", -1);
    }
}

void AddLine(const DiaryEntry &e, int d, ListTarget target, const ListContext &context, ListingSink &sink,
             YearBlock &block)
{
    const bool disabled = IsDisabledOn(e, d);
    switch (target.Kind) {
    case TargetKind::DayView:
    case TargetKind::MonthCell:
    case TargetKind::WeekDay:
        if (TodoAllowedInView(e, disabled, context))
            AddViewLine(e, d, target, context, sink);
        break;
    case TargetKind::YearGrid:
        if (!disabled && e.ItemType != kTodo)
            PlaceInYearGrid(e, target, sink, block);
        break;
    case TargetKind::TodoList:
        if (e.ItemType == kTodo && !disabled && context.TodoListChoice == e.TodoListIndex)
            sink.AddLine(LineList::TodoList, 0, e.ItemText.str(), FillDayItem(e, d, target, context));
        break;
    }
}

} // namespace

bool IsDisabledOn(const DiaryEntry &e, int d)
{
    const auto &dates = e.RepeatInfo.Exceptions;
    return std::find(dates.begin(), dates.end(), d) != dates.end();
}

bool TodoShownOn(const DiaryEntry &e, int d, int today, ListTarget target)
{
    bool shown;
    if (e.Repeats())
        shown = OccursOn(d + (static_cast<int>(e.DueDate) - e.ItemDate), e) && d >= today;
    else if (e.ItemDate != kNoDate)
        shown = e.ItemDate == d && d >= today;
    else
        shown = d == today;
    if (target.Kind == TargetKind::TodoList)
        return true;
    if (e.ItemDate < d && d == today)
        return true;
    return shown;
}

namespace {

// Whether the chosen view shows to-dos in its day lists (the to-do list shows them always).
bool ViewShowsTodos(const ListContext &context)
{
    switch (context.View) {
    case ViewChoice::Month:
    case ViewChoice::Year: return false;
    case ViewChoice::Week: return context.WeekShowTodos;
    case ViewChoice::Day: return context.DayShowTodos;
    case ViewChoice::None: return true;
    }
    return true;
}

} // namespace

bool TodoAllowedInView(const DiaryEntry &e, bool disabled, const ListContext &context)
{
    if (disabled)
        return false;
    return e.ItemType != kTodo || ViewShowsTodos(context);
}

void AddEntryLine(const DiaryEntry &e, int d, ListTarget target, const ListContext &context, ListingSink &sink)
{
    if (!IsListed(target))
        return;
    YearBlock block;
    AddLine(e, d, target, context, sink, block);
}

namespace {

enum How : std::uint8_t { kOnce, kRule, kTodoDates };

bool Listable(const DiaryEntry &e) { return e.IsEntry() && !e.ItemText.empty(); }

How HowToTest(const DiaryEntry &e)
{
    return e.ItemType == kTodo ? kTodoDates : e.Repeats() ? kRule : kOnce;
}

std::optional<DayFields> FieldsOf(std::chrono::year_month_day date)
{
    if (!date.ok())
        return std::nullopt;
    return DayFieldsOf(DaysSinceEpoch(date));
}

} // namespace

namespace {

// The slot of one record; nullopt for a record no list shows.
std::optional<RuleSlot> SlotOf(const DiaryEntry &e, std::uint32_t index)
{
    if (!Listable(e))
        return std::nullopt;
    RuleSlot slot;
    slot.Index = index;
    slot.YearPlace = e.ItemType != kTodo && TakesYearPlace(e);
    switch (HowToTest(e)) {
    case kRule:
        slot.Rule = CompileRule(e);
        break;
    case kOnce:
        slot.Rule.Start = slot.Rule.Last = e.ItemDate;
        slot.Rule.Kind = kDaily;
        break;
    case kTodoDates:
        slot.Rule.Kind = kTodoSlot;
        break;
    }
    return slot;
}

// Walks `slots` for one day: exactly what ListDayEntries adds.
void ListSlots(const EntryTable &entries, const std::vector<RuleSlot> &slots, ListTarget target, const DayFields &day,
               const ListContext &context, ListingSink &sink)
{
    const int d = day.DayNumber;
    // Outside the to-do list a to-do the chosen view does not show adds no line, so its dates
    // need no test (the month view, for one, never lists to-dos).
    const bool todosListed = target.Kind == TargetKind::TodoList || ViewShowsTodos(context);
    YearBlock block;
    for (const RuleSlot &slot : slots) {
        if (slot.Rule.Kind == kTodoSlot) {
            if (!todosListed)
                continue;
            const DiaryEntry e = entries[slot.Index];
            if (TodoShownOn(e, d, context.Today, target))
                AddLine(e, d, target, context, sink, block);
        } else if (OccursOn(day, slot.Rule)) {
            AddLine(entries[slot.Index], d, target, context, sink, block);
        }
        if (block.Placed == kBlockFull)
            break;
    }
}

} // namespace

RuleIndex::RuleIndex(const EntryTable &entries) { Rebuild(entries); }

void RuleIndex::Rebuild(const EntryTable &entries)
{
    // Only an entry with text gets a slot; the reader counted those it loaded, so the array is
    // sized once instead of growing to up to twice what it needs.
    const std::size_t loaded = entries.Loaded() ? entries.Loaded()->EntriesWithText : 0;
    slots_.clear();
    slots_.shrink_to_fit();
    slots_.reserve(std::min(entries.size(), loaded + entries.WrittenCount()));
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (const std::optional<RuleSlot> slot = SlotOf(*it, static_cast<std::uint32_t>(it.Index())))
            slots_.push_back(*slot);
}

void RuleIndex::Update(const EntryTable &entries, std::uint32_t i)
{
    const auto at = std::lower_bound(slots_.begin(), slots_.end(), i,
                                     [](const RuleSlot &slot, std::uint32_t index) { return slot.Index < index; });
    const bool had = at != slots_.end() && at->Index == i;
    const std::optional<RuleSlot> slot = i < entries.size() ? SlotOf(entries[i], i) : std::nullopt;
    if (slot && had)
        *at = *slot;
    else if (slot)
        slots_.insert(at, *slot);
    else if (had)
        slots_.erase(at);
}

void RuleIndex::Truncate(std::size_t n)
{
    const auto from = std::lower_bound(slots_.begin(), slots_.end(), n,
                                       [](const RuleSlot &slot, std::size_t index) { return slot.Index < index; });
    slots_.erase(from, slots_.end());
}

void ListDayEntries(const EntryTable &entries, const RuleIndex &rules, ListTarget target,
                    std::chrono::year_month_day date, const ListContext &context, ListingSink &sink)
{
    const std::optional<DayFields> fields = FieldsOf(date);
    if (!fields || !IsListed(target))
        return;
    ListSlots(entries, rules.Slots(), target, *fields, context, sink);
}

void ListDayEntries(const EntryTable &entries, ListTarget target, std::chrono::year_month_day date,
                    const ListContext &context, ListingSink &sink)
{
    ListDayEntries(entries, RuleIndex(entries), target, date, context, sink);
}

DayListingPass::DayListingPass(const EntryTable &entries, const RuleIndex &rules, std::chrono::year_month_day first,
                               std::chrono::year_month_day last)
    : table_(&entries)
{
    const int firstDay = DaysSinceEpoch(first);
    const int lastDay = DaysSinceEpoch(last);
    for (const RuleSlot &slot : rules.Slots())
        KeepIfItCanFall(slot, firstDay, lastDay);
}

DayListingPass::DayListingPass(const EntryTable &entries, std::chrono::year_month_day first,
                               std::chrono::year_month_day last)
    : DayListingPass(entries, RuleIndex(entries), first, last)
{
}

// Keeps a slot whose record can fall in firstDay..lastDay.
void DayListingPass::KeepIfItCanFall(const RuleSlot &slot, int firstDay, int lastDay)
{
    if (slot.Rule.Kind != kTodoSlot && (slot.Rule.Start > lastDay || slot.Rule.Last < firstDay))
        return;
    slots_.push_back(slot);
    if (slot.YearPlace)
        yearSlots_.push_back(slot);
}

void DayListingPass::List(ListTarget target, std::chrono::year_month_day date, const ListContext &context,
                          ListingSink &sink) const
{
    const std::optional<DayFields> fields = FieldsOf(date);
    if (!fields || !IsListed(target))
        return;
    // A year grid cell takes only active records with a visible symbol; the others add nothing
    // there, so the year planner need not look at them.
    const std::vector<RuleSlot> &slots = target.Kind == TargetKind::YearGrid ? yearSlots_ : slots_;
    ListSlots(*table_, slots, target, *fields, context, sink);
}

} // namespace tessaryn
