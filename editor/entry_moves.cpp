#include "editor/entry_moves.h"

#include "data/bits.h"
#include "data/date_rules.h"
#include "engine/repeat_rules.h"

#include <chrono>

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

bool SameMonth(const DayFields &a, const DayFields &b) { return a.MonthIndex == b.MonthIndex; }

// A monthly-by-date rule's days of the month moved by `days`; false when one would leave the
// month (past the 31st or before the 1st). The bit no day has (the eighth of the last byte) is
// kept as read.
bool ShiftDaysOfMonth(RepeatBlock &r, int days)
{
    std::string moved(4, '\0');
    if (r.RepeatDays.size() >= 4)
        moved[3] = static_cast<char>(static_cast<std::uint8_t>(r.RepeatDays[3]) & 0x80);
    for (int day = 1; day <= 31; ++day) {
        const auto index = static_cast<std::size_t>((day - 1) / 8);
        if (index >= r.RepeatDays.size() || !TestBit(static_cast<std::uint8_t>(r.RepeatDays[index]), (day - 1) % 8))
            continue;
        const int to = day + days;
        if (to < 1 || to > 31)
            return false;
        const auto toIndex = static_cast<std::size_t>((to - 1) / 8);
        moved[toIndex] = static_cast<char>(SetBit(static_cast<std::uint8_t>(moved[toIndex]), (to - 1) % 8));
    }
    r.RepeatDays = moved;
    return true;
}

// A monthly-by-weekday rule moved from the occurrence on `from` to the day `to` of the same
// month: the weekday the line stood on takes the dropped day's weekday and place in the month
// (1st..4th, or "Last occurrence" for days 29..31 and, when the line stood on the last such
// weekday, for the month's last seven days); any other weekday of the rule turns by as many
// days. The bits no weekday has are kept as read.
void MoveWeekdayPlace(RepeatBlock &r, const DayFields &from, const DayFields &to)
{
    const int turn = ((to.DayNumber - from.DayNumber) % 7 + 7) % 7;
    std::string moved(5, '\0');
    for (std::size_t k = 0; k < 5 && k < r.RepeatDays.size(); ++k)
        moved[k] = static_cast<char>(static_cast<std::uint8_t>(r.RepeatDays[k]) & 0x80);
    for (std::size_t k = 0; k < 5 && k < r.RepeatDays.size(); ++k)
        for (int weekday = 0; weekday < 7; ++weekday) {
            if (!TestBit(static_cast<std::uint8_t>(r.RepeatDays[k]), weekday))
                continue;
            const bool lastByte = k == 4;
            const bool stood = weekday == from.Weekday &&
                               (lastByte ? from.LastSevenDays : static_cast<int>(k) == from.WeekOfMonth - 1);
            std::size_t place = k;
            int day = (weekday + turn) % 7;
            if (stood) {
                day = to.Weekday;
                place = to.WeekOfMonth == 5 || (lastByte && to.LastSevenDays) ? 4 : static_cast<std::size_t>(to.WeekOfMonth - 1);
            }
            moved[place] = static_cast<char>(SetBit(static_cast<std::uint8_t>(moved[place]), day));
        }
    r.RepeatDays = moved;
}

// The first date of a yearly series whose occurrence on `from` is moved to `to`: the dropped
// day's month and day, in the first year moved as the line's year was. Nothing when that year
// lacks the date (29 February) or it is no date of the diary.
std::optional<std::uint16_t> YearlyStart(std::uint16_t start, const DayFields &from, const DayFields &to)
{
    const int year = DayFieldsOf(start).Year + to.Year - from.Year;
    if (!IsValidDate(year, to.Month, to.Day))
        return std::nullopt;
    const std::uint16_t first = DateToDayNumber(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(to.Month)} /
                                                std::chrono::day{static_cast<unsigned>(to.Day)});
    if (first == kNoDate)
        return std::nullopt;
    return first;
}

// The series whose occurrence on `from` moves to `to`: its first date, its last date unless it
// runs for ever, and its disabled dates move by the days between, and its rule moves with them
// (weekly weekdays, a monthly rule's days of the month or weekday, a yearly rule's date), so the
// line lands on `to`. False, and the series half changed, when that cannot be: a date outside
// the diary's, a monthly rule's day that would leave the month, a yearly date its first year
// lacks. A disabled date moved outside the diary's dates disables nothing, and is left out.
bool ShiftSeries(DiaryEntry &series, std::uint16_t from, std::uint16_t to)
{
    const int days = static_cast<int>(to) - from;
    const bool stood = OccursOn(from, series);
    const DayFields fromDay = DayFieldsOf(from), toDay = DayFieldsOf(to);
    RepeatBlock &r = series.RepeatInfo;
    std::uint16_t first = series.ItemDate;
    if (first == kNoDate)
        return false;
    if (r.Kind() == kYearly) {
        const std::optional<std::uint16_t> start = YearlyStart(first, fromDay, toDay);
        if (!start)
            return false;
        first = *start;
    } else if (!MoveDate(first, days)) {
        return false;
    }
    if (!StartOn(series, first))
        return false;
    if (r.RepeatEnd != kNoDate && !MoveDate(r.RepeatEnd, days))
        return false;
    std::vector<std::uint16_t> disabled;
    for (std::uint16_t date : r.Exceptions)
        if (MoveDate(date, days))
            disabled.push_back(date);
    r.Exceptions.assign(disabled.begin(), disabled.end());
    switch (r.Kind()) {
    case kWeekly: TurnWeekdays(r, days); break;
    case kMonthlyByDate:
        if (!SameMonth(fromDay, toDay) || !ShiftDaysOfMonth(r, days))
            return false;
        break;
    case kMonthlyByDay:
        if (!SameMonth(fromDay, toDay))
            return false;
        MoveWeekdayPlace(r, fromDay, toDay);
        break;
    default: break;
    }
    // Whatever the rule, a line that stood on an occurrence lands where it was dropped, or the
    // move is not made.
    return !stood || OccursOn(to, series);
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

bool SeriesCanFollow(const DiaryEntry &series, std::uint16_t from, std::uint16_t to)
{
    DiaryEntry moved = OwnedCopy(series);
    return from < kNoDate && to < kNoDate && ShiftSeries(moved, from, to);
}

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
        if (!ShiftSeries(moved, from, to))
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
        if (!ShiftSeries(future, from, to) || !StartOn(future, to))
            return std::nullopt;
        // At day 0 there is no day before, and wrapping would make the series run for ever.
        moved.RepeatInfo.RepeatEnd = from == 0 ? 0 : static_cast<std::uint16_t>(from - 1);
        writes.Appended.push_back(NewRecord(std::move(future), next));
        break;
    }
    case RepeatSaveChoice::ThisAndPrevious: {
        DiaryEntry previous = record;
        if (!ShiftSeries(previous, from, to))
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
