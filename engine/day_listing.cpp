#include "engine/day_listing.h"

#include "data/bits.h"
#include "data/date_rules.h"
#include "data/minutes_text.h"
#include "engine/repeat_rules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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

// The list of `target` a line of this type goes to; nothing where the target shows no such
// line. A to-do's own tests (its dates, the chosen to-do list) are the caller's.
std::optional<LineList> ListFor(std::uint8_t type, bool active, ListTarget target, const ListContext &context)
{
    switch (target.Kind) {
    case TargetKind::DayView:
        if (type == kTimed)
            return LineList::DayTimed;
        if (type == kTodo && !context.DayShowTodos)
            return std::nullopt;
        return LineList::DayUntimed;
    case TargetKind::MonthCell:
        if (!active)
            return std::nullopt;
        return LineList::MonthCell;
    case TargetKind::WeekDay: return LineList::WeekDay;
    case TargetKind::TodoList:
        if (type != kTodo)
            return std::nullopt;
        return LineList::TodoList;
    case TargetKind::YearGrid: return std::nullopt;
    }
    return std::nullopt;
}

// A record's disabled date as a pass keeps it.
std::uint64_t DisabledKey(int day, std::uint32_t record)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(day)) << 32 | record;
}

// What every line of one walk shares.
struct Walk {
    const EntryTable &Entries;
    ListTarget Target;
    int Day;
    const ListContext &Context;
    ListingSink &Sink;
    // ListFor of each type and activity, found once for the walk.
    std::array<std::optional<LineList>, 8> Lists;
    // This day's part of the index's disabled dates.
    std::span<const std::uint64_t> DayDates;

    static std::size_t SlotListAt(std::uint8_t type, bool active) { return (type - 1U) * 2U + (active ? 1U : 0U); }

    Walk(const EntryTable &entries, ListTarget target, int day, const ListContext &context, ListingSink &sink)
        : Entries(entries), Target(target), Day(day), Context(context), Sink(sink)
    {
        for (std::uint8_t type = kTimed; type <= kTodo; ++type)
            for (bool active : {false, true})
                Lists[SlotListAt(type, active)] = ListFor(type, active, target, context);
    }

    // Takes the day's part of the index's disabled dates.
    void UseDisabledDates(std::span<const std::uint64_t> disabled)
    {
        const auto from = std::lower_bound(disabled.begin(), disabled.end(), DisabledKey(Day, 0));
        const auto to = std::lower_bound(from, disabled.end(), DisabledKey(Day + 1, 0));
        DayDates = std::span<const std::uint64_t>(from, to);
    }

    bool IsDisabled(const RuleSlot &slot) const
    {
        return slot.DisabledDates && !DayDates.empty() &&
               std::binary_search(DayDates.begin(), DayDates.end(), DisabledKey(Day, slot.Index));
    }

    void Add(std::uint32_t record, LineList list) const
    {
        ListedLine line;
        line.Record = record;
        line.Day = Day;
        line.Target = Target;
        line.List = list;
        Sink.AddLine(line);
    }
};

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

// The line of a record the walk has read (a to-do, or a record of the year grid).
void AddRecordLine(const DiaryEntry &e, std::uint32_t record, const Walk &walk, YearBlock &block)
{
    const int d = walk.Day;
    if (IsDisabledOn(e, d))
        return;
    if (walk.Target.Kind == TargetKind::YearGrid) {
        if (e.ItemType != kTodo)
            PlaceInYearGrid(e, walk.Target, walk.Sink, block);
        return;
    }
    // The to-do list shows the chosen list's to-dos whatever the view; the views' lists show
    // to-dos only when the view does.
    if (walk.Target.Kind == TargetKind::TodoList ? walk.Context.TodoListChoice != e.TodoListIndex
                                                 : !TodoAllowedInView(e, false, walk.Context))
        return;
    if (const std::optional<LineList> &list = walk.Lists[Walk::SlotListAt(e.ItemType, e.IsActive())])
        walk.Add(record, *list);
}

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

// Adds the disabled dates of a dated slot's record to `keys`, unsorted.
void AddDisabledKeys(const RuleSlot &slot, const DiaryEntry &e, std::vector<std::uint64_t> &keys)
{
    if (slot.DisabledDates && !slot.IsTodo())
        for (const std::uint16_t date : e.RepeatInfo.Exceptions)
            keys.push_back(DisabledKey(date, slot.Index));
}

// The slot of one record; nullopt for a record no list shows.
std::optional<RuleSlot> SlotOf(const DiaryEntry &e, std::uint32_t index)
{
    if (!Listable(e))
        return std::nullopt;
    if (index > kMaxSlotIndex)
        throw std::length_error("a diary of more records than the listing can index");
    RuleSlot slot;
    slot.Index = index;
    slot.YearPlace = e.ItemType != kTodo && TakesYearPlace(e);
    slot.Type = static_cast<std::uint8_t>(e.ItemType - 1) & 3U;
    slot.Active = e.IsActive();
    slot.DisabledDates = !e.RepeatInfo.Exceptions.empty();
    switch (HowToTest(e)) {
    case kRule:
        slot.Rule = CompileRule(e);
        break;
    case kOnce:
        slot.Rule.Start = slot.Rule.Last = e.ItemDate;
        slot.Rule.Kind = kDaily;
        break;
    case kTodoDates: break;
    }
    return slot;
}

// The line of a dated entry that falls on the walk's day, from what its slot and the index's
// disabled dates say, without reading its record.
void AddSlotLine(const RuleSlot &slot, const Walk &walk)
{
    const std::uint8_t type = static_cast<std::uint8_t>(slot.Type + 1);
    const std::optional<LineList> &list = walk.Lists[Walk::SlotListAt(type, slot.Active != 0)];
    if (!list || walk.IsDisabled(slot))
        return;
    walk.Add(slot.Index, *list);
}

// Walks `slots` for one day: exactly what ListDayEntries adds.
void ListSlots(const EntryTable &entries, std::span<const RuleSlot> slots, ListTarget target, const DayFields &day,
               const ListContext &context, ListingSink &sink, std::span<const std::uint64_t> disabled)
{
    sink.BeginList(entries, context);
    Walk walk(entries, target, day.DayNumber, context, sink);
    walk.UseDisabledDates(disabled);
    // Outside the to-do list a to-do the chosen view does not show adds no line, so its dates
    // need no test (the month view, for one, never lists to-dos); the to-do list shows nothing
    // else.
    const bool todosListed = target.Kind == TargetKind::TodoList || ViewShowsTodos(context);
    const bool datedListed = target.Kind != TargetKind::TodoList;
    const bool year = target.Kind == TargetKind::YearGrid;
    YearBlock block;
    for (const RuleSlot &slot : slots) {
        if (slot.IsTodo()) {
            if (!todosListed)
                continue;
            const DiaryEntry e = entries[slot.Index];
            if (TodoShownOn(e, day.DayNumber, context.Today, target))
                AddRecordLine(e, slot.Index, walk, block);
        } else if (datedListed && OccursOn(day, slot.Rule)) {
            if (year)
                AddRecordLine(entries[slot.Index], slot.Index, walk, block);
            else
                AddSlotLine(slot, walk);
        }
        if (block.Placed == kBlockFull)
            break;
    }
}

} // namespace

std::string LinePrefix(std::uint8_t itemType, std::uint16_t startTime, LineList list, const ListContext &context)
{
    switch (list) {
    case LineList::DayTimed:
    case LineList::MonthCell:
    case LineList::WeekDay:
        if (itemType == kTimed) {
            std::string time = MinutesToText(startTime, *context.Locale);
            time.resize(5, ' ');
            time += ' ';
            return time;
        }
        return list == LineList::DayTimed ? std::string() : std::string("    ");
    case LineList::DayUntimed:
    case LineList::TodoList: return {};
    }
    return {};
}

FinishedLine FinishLine(const EntryTable &entries, const ListContext &context, const ListedLine &line)
{
    if (line.Record >= entries.size())
        return {};
    const DiaryEntry e = entries[line.Record];
    FinishedLine finished;
    const std::string prefix = LinePrefix(e.ItemType, e.StartTime, line.List, context);
    finished.Text.reserve(prefix.size() + e.ItemText.size());
    finished.Text.append(prefix).append(e.ItemText);
    finished.Item = FillDayItem(e, line.Day, line.Target, context);
    return finished;
}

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

bool TodoAllowedInView(const DiaryEntry &e, bool disabled, const ListContext &context)
{
    if (disabled)
        return false;
    return e.ItemType != kTodo || ViewShowsTodos(context);
}

RuleIndex::RuleIndex(const EntryTable &entries) { Rebuild(entries); }

void RuleIndex::Rebuild(const EntryTable &entries)
{
    // Only an entry with text gets a slot; the reader counted those it loaded, so the array is
    // sized once instead of growing to up to twice what it needs.
    const std::size_t loaded = entries.Loaded() ? entries.Loaded()->EntriesWithText : 0;
    slots_.clear();
    slots_.shrink_to_fit();
    slots_.reserve(std::min(entries.size(), loaded + entries.WrittenCount()));
    disabled_.clear();
    disabled_.shrink_to_fit();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const DiaryEntry &e = *it;
        if (const std::optional<RuleSlot> slot = SlotOf(e, static_cast<std::uint32_t>(it.Index()))) {
            slots_.push_back(*slot);
            AddDisabledKeys(*slot, e, disabled_);
        }
    }
    std::sort(disabled_.begin(), disabled_.end());
}

void RuleIndex::Update(const EntryTable &entries, std::uint32_t i)
{
    const auto at = std::lower_bound(slots_.begin(), slots_.end(), i,
                                     [](const RuleSlot &slot, std::uint32_t index) { return slot.Index < index; });
    const bool had = at != slots_.end() && at->Index == i;
    const std::optional<DiaryEntry> e = i < entries.size() ? std::optional<DiaryEntry>(entries[i]) : std::nullopt;
    const std::optional<RuleSlot> slot = e ? SlotOf(*e, i) : std::nullopt;
    if (had && at->DisabledDates)
        std::erase_if(disabled_, [i](std::uint64_t key) { return static_cast<std::uint32_t>(key) == i; });
    if (slot) {
        std::vector<std::uint64_t> added;
        AddDisabledKeys(*slot, *e, added);
        for (const std::uint64_t key : added)
            disabled_.insert(std::upper_bound(disabled_.begin(), disabled_.end(), key), key);
    }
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
    std::erase_if(disabled_, [n](std::uint64_t key) { return static_cast<std::uint32_t>(key) >= n; });
}

void ListDayEntries(const EntryTable &entries, const RuleIndex &rules, ListTarget target,
                    std::chrono::year_month_day date, const ListContext &context, ListingSink &sink)
{
    const std::optional<DayFields> fields = FieldsOf(date);
    if (!fields || !IsListed(target))
        return;
    ListSlots(entries, rules.Slots(), target, *fields, context, sink, rules.DisabledKeys());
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
    Keep(rules, DaysSinceEpoch(first), DaysSinceEpoch(last));
}

DayListingPass::DayListingPass(const EntryTable &entries, std::chrono::year_month_day first,
                               std::chrono::year_month_day last)
    : table_(&entries), compiled_(std::make_unique<const RuleIndex>(entries))
{
    Keep(*compiled_, DaysSinceEpoch(first), DaysSinceEpoch(last));
}

void DayListingPass::Keep(const RuleIndex &rules, int firstDay, int lastDay)
{
    // The disabled dates of the pass's days, so that each list looks among a few.
    const std::vector<std::uint64_t> &keys = rules.DisabledKeys();
    const auto from = std::lower_bound(keys.begin(), keys.end(), DisabledKey(firstDay, 0));
    disabled_ = std::span<const std::uint64_t>(from, std::lower_bound(from, keys.end(), DisabledKey(lastDay + 1, 0)));
    const std::vector<RuleSlot> &all = rules.Slots();
    // Over a week or less, leaving out the records that cannot fall saves less than a copy of
    // the rest costs: the lists walk the index as a single day's listing does.
    if (lastDay - firstDay < 7) {
        slots_ = all;
        yearSlots_ = all;
        return;
    }
    for (const RuleSlot &slot : all) {
        if (!slot.IsTodo() && (slot.Rule.Start > lastDay || slot.Rule.Last < firstDay))
            continue;
        kept_.push_back(slot);
        if (slot.YearPlace)
            keptYear_.push_back(slot);
    }
    slots_ = kept_;
    yearSlots_ = keptYear_;
}

void DayListingPass::List(ListTarget target, std::chrono::year_month_day date, const ListContext &context,
                          ListingSink &sink) const
{
    const std::optional<DayFields> fields = FieldsOf(date);
    if (!fields || !IsListed(target))
        return;
    // A year grid cell takes only active records with a visible symbol; the others add nothing
    // there, so the year planner need not look at them.
    // A year grid reads its records whole, their disabled dates with them.
    if (target.Kind == TargetKind::YearGrid)
        ListSlots(*table_, yearSlots_, target, *fields, context, sink, {});
    else
        ListSlots(*table_, slots_, target, *fields, context, sink, disabled_);
}

} // namespace tessaryn
