#include "editor/entry_moves.h"

#include "data/bits.h"

#include <utility>

namespace tessaryn::editor {

namespace {

// `date` moved by `days`; false, and `date` unchanged, when that is no date of the diary.
bool MoveDate(std::uint16_t &date, int days)
{
    const int moved = date + days;
    if (moved < 0 || moved >= kNoDate)
        return false;
    date = static_cast<std::uint16_t>(moved);
    return true;
}

// The record's first date becomes `day`, a dated to-do's due date moving with it. An undated
// to-do has no first date to keep a distance from: it becomes due on `day`.
bool StartOn(DiaryEntry &e, std::uint16_t day)
{
    if (e.ItemType == kTodo) {
        if (e.ItemDate == kNoDate || e.DueDate == kNoDate)
            e.DueDate = day;
        else if (!MoveDate(e.DueDate, static_cast<int>(day) - e.ItemDate))
            return false;
    }
    e.ItemDate = day;
    return true;
}

// A weekly rule's weekdays and its first day of the week turned by `days`, so the series lands
// on the days it is moved to: Monday's meeting dragged to Tuesday is Tuesday's. The mask's
// eighth bit is kept as read.
void TurnWeekdays(RepeatBlock &r, int days)
{
    if (r.Kind() != kWeekly || r.RepeatDays.empty())
        return;
    const int turn = (days % 7 + 7) % 7;
    const auto mask = static_cast<std::uint8_t>(r.RepeatDays[0]);
    std::uint8_t turned = mask & 0x80;
    for (int weekday = 0; weekday < 7; ++weekday)
        if (TestBit(mask, weekday))
            turned = SetBit(turned, (weekday + turn) % 7);
    r.RepeatDays[0] = static_cast<char>(turned);
    if (r.RepeatDays.size() > 1 && static_cast<std::uint8_t>(r.RepeatDays[1]) <= 6)
        r.RepeatDays[1] = static_cast<char>((r.RepeatDays[1] + turn) % 7);
}

// The series' first date, its last date unless it runs for ever, and its disabled dates moved by
// `days`; a weekly rule's weekdays turn with them. A disabled date moved outside the diary's
// dates disables nothing, and is left out.
bool Translate(DiaryEntry &series, int days)
{
    std::uint16_t first = series.ItemDate;
    if (first == kNoDate || !MoveDate(first, days) || !StartOn(series, first))
        return false;
    RepeatBlock &r = series.RepeatInfo;
    if (r.RepeatEnd != kNoDate && !MoveDate(r.RepeatEnd, days))
        return false;
    std::vector<std::uint16_t> disabled;
    for (std::uint16_t date : r.Exceptions)
        if (MoveDate(date, days))
            disabled.push_back(date);
    r.Exceptions.assign(disabled.begin(), disabled.end());
    TurnWeekdays(r, days);
    return true;
}

// A record written as new, after the last one.
DiaryEntry NewRecord(DiaryEntry record, std::uint32_t index)
{
    record.RecordIndex = index;
    record.FilePos = 0;
    record.RepeatInfo.RepeatOwner = 0;
    record.AlarmArmed = 1;
    return record;
}

} // namespace

std::optional<DiaryEntry> SingleEntryOn(const DiaryEntry &entry, std::uint16_t day, std::uint32_t index)
{
    if (!entry.IsEntry() || day >= kNoDate)
        return std::nullopt;
    DiaryEntry single = OwnedCopy(entry);
    if (single.Repeats()) {
        single.ItemFlags = SetBit(single.ItemFlags, kFlagNoRepeat);
        single.RepeatInfo = RepeatBlock{};
    }
    if (!StartOn(single, day)) {
        // A due date the distance would push out of the diary's dates falls on the day itself.
        single.ItemDate = day;
        single.DueDate = day;
    }
    return NewRecord(std::move(single), index);
}

std::optional<RecordWrites> MoveWrites(const EntryTable &entries, std::uint32_t index, std::uint16_t from,
                                       std::uint16_t to, RepeatSaveChoice choice)
{
    if (index >= entries.size() || from >= kNoDate || to >= kNoDate)
        return std::nullopt;
    const DiaryEntry record = OwnedCopy(entries[index]);
    if (!record.IsEntry())
        return std::nullopt;
    const auto next = static_cast<std::uint32_t>(entries.size());
    const int days = static_cast<int>(to) - from;
    RecordWrites writes;
    DiaryEntry moved = record;
    moved.AlarmArmed = 1;
    if (!record.Repeats()) {
        if (!StartOn(moved, to))
            return std::nullopt;
        writes.Replaced.emplace_back(index, std::move(moved));
        return writes;
    }
    switch (choice) {
    case RepeatSaveChoice::All:
        if (!Translate(moved, days))
            return std::nullopt;
        break;
    case RepeatSaveChoice::JustThisOne: {
        if (!AddDisabledDate(moved, from))
            return std::nullopt;
        std::optional<DiaryEntry> single = SingleEntryOn(record, to, next);
        if (!single)
            return std::nullopt;
        writes.Appended.push_back(std::move(*single));
        break;
    }
    case RepeatSaveChoice::ThisAndFuture: {
        DiaryEntry future = record;
        if (!Translate(future, days) || !StartOn(future, to))
            return std::nullopt;
        // At day 0 there is no day before, and wrapping would make the series run for ever.
        moved.RepeatInfo.RepeatEnd = from == 0 ? 0 : static_cast<std::uint16_t>(from - 1);
        writes.Appended.push_back(NewRecord(std::move(future), next));
        break;
    }
    case RepeatSaveChoice::ThisAndPrevious: {
        DiaryEntry previous = record;
        if (!Translate(previous, days))
            return std::nullopt;
        previous.RepeatInfo.RepeatEnd = to;
        moved.ItemDate = LaterPartStart(record, from);
        writes.Appended.push_back(NewRecord(std::move(previous), next));
        break;
    }
    default: return std::nullopt;
    }
    writes.Replaced.emplace_back(index, std::move(moved));
    return writes;
}

} // namespace tessaryn::editor
