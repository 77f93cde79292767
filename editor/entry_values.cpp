#include "editor/entry_values.h"

#include "data/bits.h"
#include "data/date_rules.h"
#include "data/diary_writer.h"
#include "engine/alarm_scan.h"
#include "engine/occurrence_list.h"
#include "engine/repeat_rules.h"

#include <algorithm>
#include <chrono>

namespace tessaryn::editor {

namespace {

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// The rule byte at `index`, or 0 past the bytes the record holds.
std::uint8_t RuleByte(std::string_view rules, std::size_t index)
{
    return index < rules.size() ? static_cast<std::uint8_t>(rules[index]) : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The day number of a date field; a field CheckValues accepted always parses, so the fallback
// only keeps the record's own value should a caller skip the check.
std::uint16_t DayOr(const std::string &text, std::uint16_t fallback, const LocaleFormat &locale)
{
    return ParseDateField(text, locale).value_or(fallback);
}

std::uint8_t WithBit(std::uint8_t value, int bit, bool set) { return set ? SetBit(value, bit) : ClearBit(value, bit); }

// The label the user sees beside the start date: a to-do's start date is its warning date.
std::string StartDateLabel(const EditorValues &values) { return values.Type == EntryKind::Todo ? "Warning from" : "Date"; }

StoreRefusal BadDate(const std::string &text, const std::string &field)
{
    if (text.find_first_not_of(" /_") == std::string::npos)
        return {"There is no date in \"" + field + "\".", true};
    return {"The date \"" + text + "\" in \"" + field + "\" is not a valid date.", true};
}

std::string OutOfRange(const std::string &field, int value, int low, int high)
{
    return "\"" + field + "\" must be a number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not " + std::to_string(value) + ".";
}

} // namespace

std::optional<std::uint16_t> ParseDateField(const std::string &text, const LocaleFormat &locale)
{
    return locale.ReadShortDate(text);
}

std::string DateFieldText(std::uint16_t dayNumber, const LocaleFormat &locale)
{
    return locale.ShortDate(DayNumberToDate(dayNumber));
}

EditorValues NewEntryValues(const EditorValues &previous, const EntryDefaults &defaults, std::uint16_t calendarDay,
                            const LocaleFormat &locale)
{
    // Whatever is not set here is what the editor showed last time, as its controls would.
    EditorValues v = previous;
    const std::string today = DateFieldText(calendarDay, locale);

    v.Active = true;
    v.Text.clear();

    v.StartMinutes = std::min<int>(defaults.StartTime, 1439);
    v.DurationHours = std::min(defaults.Duration / 60, 23);
    v.DurationMinutes = defaults.Duration % 60;

    v.Alarm = defaults.AlarmOn;
    v.Symbol = defaults.Symbol == '\0' ? std::string() : std::string(1, defaults.Symbol);
    v.AlarmMinutes = std::min<int>(defaults.AlarmTime, 1439);
    v.DaysBefore = std::min<int>(defaults.DaysBefore, 30);
    v.Bold = TestBit(defaults.Style, kStyleBold);
    v.Underline = TestBit(defaults.Style, kStyleUnderline);
    v.Italic = TestBit(defaults.Style, kStyleItalic);
    // Only a full 8-byte default names a sound; the built-in two-byte default leaves the chooser.
    if (defaults.Sound.size() > 7) {
        std::string typed;
        if (const std::optional<SoundItem> item = SoundItemOf(defaults.Sound, typed)) {
            v.Sound = *item;
            v.SoundText = *item == SoundItem::Typed ? typed : std::string();
        }
    }

    v.RepeatKind = kDaily;
    v.Repeat = false;
    v.DateStart = today;
    v.DueDateEdit = today;
    v.DueDisplay = 0;
    v.Interval = 1;
    v.Forever = true;
    // Forever is checked, so the end field shows the "for ever" date that checking it puts
    // there, not the end of the entry shown before.
    v.DateEnd = DateFieldText(kNoDate, locale);
    v.WeekStart = 0;
    v.Dated = true;
    v.Weekdays[0] = true;
    v.OccurrenceWeekday = 0;
    v.Occurrence = 0;
    v.HasMemo = false;
    v.Memo.clear();
    // A new entry has no disabled dates of its own; those of the entry opened before are not its.
    v.Exceptions.clear();
    return v;
}

EditorValues RecordValues(const DiaryEntry &record, const EditorValues &reset, std::uint16_t calendarDay,
                          int calendarYear, const LocaleFormat &locale)
{
    // The elapsed years shown beside the base year are the window's to compute.
    (void)calendarYear;
    EditorValues v = reset;
    if (!record.IsEntry())
        return v;

    v.Alarm = record.HasAlarm();
    if (v.Alarm) {
        std::string typed;
        if (const std::optional<SoundItem> item = SoundItemOf(record.AlarmSound, typed)) {
            v.Sound = *item;
            v.SoundText = *item == SoundItem::Typed ? typed : std::string();
        }
        v.AlarmMinutes = AlarmMinutes(record.AlarmOffset);
        // The spin offers 0..30 days; a larger count read from a file is held to it.
        v.DaysBefore = std::min(AlarmDaysBefore(record.AlarmOffset), 30);
    }

    if (record.ItemType == kTimed) {
        // The spins hold 0..23 hours; a longer duration shows as the longest they can.
        const int duration = std::min<int>(record.Duration, 23 * 60 + 59);
        v.DurationHours = duration / 60;
        v.DurationMinutes = duration % 60;
        v.StartMinutes = std::min<int>(record.StartTime, 1439);
    } else {
        // 0xFFFF (no slot) and anything past midnight show as 24, the spin's "Default".
        v.SlotHours = std::min(record.SlotTime / 60, 24);
    }

    v.Active = record.IsActive();
    v.HasMemo = record.HasMemo();
    v.Memo = v.HasMemo ? record.MemoText.str() : std::string();

    v.Text = record.ItemText.substr(0, 255);
    v.DateStart = DateFieldText(record.ItemDate, locale);
    v.DateEnd = DateFieldText(calendarDay, locale);
    v.Dated = true;
    v.Symbol = record.Symbol == 0 ? std::string() : std::string(1, static_cast<char>(record.Symbol));
    v.Bold = TestBit(record.TextStyle, kStyleBold);
    v.Underline = TestBit(record.TextStyle, kStyleUnderline);
    v.Italic = TestBit(record.TextStyle, kStyleItalic);
    v.SymbolShown = record.HasSymbol();

    const RepeatBlock &r = record.RepeatInfo;
    v.Exceptions = r.Exceptions.vec();
    v.Repeat = record.Repeats();
    if (v.Repeat) {
        // Kinds 5..7 name no rule the chooser offers (nothing occurs under them); they show as
        // Daily, the chooser's first item, rather than as no item at all.
        v.RepeatKind = r.Kind() <= kYearly ? r.Kind() : kDaily;
        // The interval spin stops at 254.
        v.Interval = std::min(r.RepeatInterval + 1, 254);
        switch (v.RepeatKind) {
        case kWeekly: {
            const std::uint8_t mask = RuleByte(r.RepeatDays, 0);
            for (int i = 0; i < 7; ++i)
                v.Weekdays[static_cast<std::size_t>(i)] = TestBit(mask, i);
            const std::uint8_t start = RuleByte(r.RepeatDays, 1);
            v.WeekStart = start <= 6 ? start : 0;
            break;
        }
        case kMonthlyByDate:
            // The spin offers days 1..31: no day set shows 1, the mask's day 32 shows 31.
            v.DayOfMonth = std::clamp(MaskDayOfMonth(r.RepeatDays), 1, 31);
            break;
        case kMonthlyByDay: {
            // The first weekday set, in the order 1st..last occurrence and Monday..Sunday; a
            // rule with none shows the chooser's first items.
            v.Occurrence = 0;
            v.OccurrenceWeekday = 0;
            bool found = false;
            for (std::size_t k = 0; k < 5 && !found; ++k)
                for (int w = 0; w < 7 && !found; ++w)
                    if (TestBit(RuleByte(r.RepeatDays, k), w)) {
                        v.Occurrence = static_cast<int>(k);
                        v.OccurrenceWeekday = w;
                        found = true;
                    }
            break;
        }
        default: break;
        }
        // The stored end, "for ever" (6 June 2149) too: unticking Forever then offers it.
        v.Forever = r.RepeatEnd == kNoDate;
        v.DateEnd = DateFieldText(r.RepeatEnd, locale);
    }

    v.Type = EntryKindOf(record.ItemType).value_or(EntryKind::Timed);

    if (record.ItemType == kAnniversary) {
        v.BaseYear = record.AnniBaseYear != 0;
        if (v.BaseYear)
            v.AnniYear = std::clamp<int>(record.AnniBaseYear, 1900, 2049);
        // Bit 0 shows the base year and bit 1 the elapsed years; other bits mean nothing.
        v.AnniDisplay = record.AnniDisplay & 3;
    }

    if (record.ItemType == kTodo) {
        if (record.DueDate == kNoDate) {
            v.Dated = false;
            v.DateStart = DateFieldText(calendarDay, locale);
            v.DueDateEdit = v.DateStart;
        } else {
            v.DueDateEdit = DateFieldText(record.DueDate, locale);
            // A warning date after the due date (a crossed-out to-do carries the day it was
            // crossed out) shows no warning days rather than a negative count.
            v.WarningDays = std::clamp(record.DueDate - record.ItemDate, 0, 6933);
        }
        // A nibble of 9..15 would be priority 10..16, past the spin's 1..9: it shows as 9.
        v.Priority = std::min((record.TodoPriority & 15) + 1, 9);
        v.DueDisplay = std::min(record.TodoPriority >> 4, 3);
    }
    return v;
}

std::optional<StoreRefusal> CheckValues(const EditorValues &values, const LocaleFormat &locale)
{
    if (values.Text.empty())
        return StoreRefusal{"No Data To Add !!", false, true};
    const bool todo = values.Type == EntryKind::Todo;
    // The start date is read for every type, an undated to-do's too, so it must always parse.
    const std::optional<std::uint16_t> start = ParseDateField(values.DateStart, locale);
    if (!start)
        return BadDate(values.DateStart, StartDateLabel(values));
    if (todo && values.Dated && !ParseDateField(values.DueDateEdit, locale))
        return BadDate(values.DueDateEdit, "Due Date");
    if (values.Repeat && !values.Forever && !ParseDateField(values.DateEnd, locale))
        return BadDate(values.DateEnd, "End Date");

    if (values.Repeat && (values.RepeatKind < kDaily || values.RepeatKind > kYearly))
        return StoreRefusal{"Choose how the entry repeats in \"Repeat\"."};
    if (values.Repeat && (values.Interval < 1 || values.Interval > 254))
        return StoreRefusal{OutOfRange("Interval", values.Interval, 1, 254)};
    if (values.Type == EntryKind::Anniversary && values.BaseYear && (values.AnniYear < 1900 || values.AnniYear > 2049))
        return StoreRefusal{OutOfRange("Base Year", values.AnniYear, 1900, 2049)};
    if (todo && (values.Priority < 1 || values.Priority > 9))
        return StoreRefusal{OutOfRange("Priority", values.Priority, 1, 9)};
    if (values.Alarm && (values.DaysBefore < 0 || values.DaysBefore > 30))
        return StoreRefusal{OutOfRange("Days Prev.", values.DaysBefore, 0, 30)};

    if (todo && values.Repeat && !values.Dated)
        return StoreRefusal{"Cannot have undated Repeating ToDo"};
    // The order of a to-do's warning and due dates is not checked here: the date fields put it
    // right while they are edited, and a to-do re-enabled after being crossed out carries the
    // day it was crossed out, which may well lie after its due date.
    if (values.Repeat && values.Exceptions.size() > kMaxExceptions)
        return StoreRefusal{kTooManyDisabledDates};

    // Only the values decide the record's size, so an otherwise empty record measures it.
    DiaryEntry probe;
    StoreValues(values, probe, 0, *start, 0, locale);
    const BuildResult built = BuildDiaryImage({probe});
    if (built.Error)
        return StoreRefusal{DescribeBuildError(*built.Error)};
    return std::nullopt;
}

void StoreValues(const EditorValues &values, DiaryEntry &record, std::uint32_t editIndex, std::uint16_t calendarDay,
                 int todoList, const LocaleFormat &locale)
{
    DiaryEntry &q = record;
    q.AlarmArmed = 1;
    q.ItemText = values.Text.substr(0, 255);

    const std::uint16_t start = DayOr(values.DateStart, q.ItemDate, locale);
    if (values.Repeat) {
        RepeatBlock &r = q.RepeatInfo;
        r.RepeatKind = Byte(std::clamp(values.RepeatKind, 0, 4));
        // The count is one byte; CheckValues refuses more, and the record never holds more.
        r.Exceptions.assign(values.Exceptions.begin(),
                            values.Exceptions.begin() +
                                static_cast<std::ptrdiff_t>(std::min(values.Exceptions.size(), kMaxExceptions)));
        switch (r.RepeatKind) {
        case kWeekly: {
            std::uint8_t mask = 0;
            for (int i = 0; i < 7; ++i)
                mask = WithBit(mask, i, values.Weekdays[static_cast<std::size_t>(i)]);
            r.RepeatDays = std::string{static_cast<char>(mask), static_cast<char>(std::clamp(values.WeekStart, 0, 6))};
            break;
        }
        case kMonthlyByDate: r.RepeatDays = DayOfMonthMask(values.DayOfMonth); break;
        case kMonthlyByDay: r.RepeatDays = WeekdayOccurrenceMask(values.OccurrenceWeekday, values.Occurrence); break;
        default: break; // Daily and Yearly have no rule bytes; what the record holds stays.
        }
        r.RepeatInterval = Byte(std::clamp(values.Interval, 1, 254) - 1);
        r.RepeatEnd = values.Forever ? kNoDate : DayOr(values.DateEnd, r.RepeatEnd, locale);
        r.RepeatEntryType = ItemTypeOf(values.Type);
        q.ItemFlags = ClearBit(q.ItemFlags, kFlagNoRepeat);
    } else {
        q.ItemFlags = SetBit(q.ItemFlags, kFlagNoRepeat);
    }

    q.ItemType = ItemTypeOf(values.Type);
    q.ItemDate = start;
    q.SlotTime = values.SlotHours >= 24 ? kNoSlot : static_cast<std::uint16_t>(std::max(values.SlotHours, 0) * 60);

    if (q.ItemType == kTimed) {
        q.Duration = static_cast<std::uint16_t>(values.DurationHours * 60 + values.DurationMinutes);
        q.StartTime = static_cast<std::uint16_t>(values.StartMinutes);
    }
    if (q.ItemType == kAnniversary) {
        q.AnniBaseYear = values.BaseYear ? static_cast<std::uint16_t>(values.AnniYear) : 0;
        q.AnniDisplay = Byte(values.AnniDisplay);
    }
    if (q.ItemType == kTodo) {
        if (values.Dated) {
            q.DueDate = DayOr(values.DueDateEdit, q.DueDate, locale);
        } else {
            q.DueDate = kNoDate;
            q.ItemDate = kNoDate;
        }
        // A crossed-out to-do carries the day on which it was crossed out.
        if (!values.Active)
            q.ItemDate = calendarDay;
        q.TodoListIndex = Byte(todoList);
        q.TodoPriority = Byte((values.Priority - 1) + 16 * values.DueDisplay);
    }

    q.AlarmOffset = MakeAlarmOffset(values.DaysBefore, values.AlarmMinutes);

    // The editor knows only these three style bits; the others are dropped when it rewrites them.
    std::uint8_t style = 0;
    style = WithBit(style, kStyleBold, values.Bold);
    style = WithBit(style, kStyleUnderline, values.Underline);
    style = WithBit(style, kStyleItalic, values.Italic);
    q.TextStyle = style;

    q.AlarmSound = SoundBytes(values.Sound, values.SoundText);

    // Only a letter (anything sorting after '@') is shown; otherwise the old symbol byte stays.
    q.ItemFlags = ClearBit(q.ItemFlags, kFlagSymbol);
    if (values.SymbolShown && !values.Symbol.empty() && static_cast<unsigned char>(values.Symbol[0]) > '@') {
        q.Symbol = static_cast<std::uint8_t>(values.Symbol[0]);
        q.ItemFlags = SetBit(q.ItemFlags, kFlagSymbol);
    }

    q.RecordIndex = editIndex;
    q.ItemFlags = WithBit(q.ItemFlags, kFlagNoAlarm, !values.Alarm);
    q.ItemFlags = WithBit(q.ItemFlags, kFlagActive, values.Active);
    if (values.HasMemo) {
        q.ItemFlags = ClearBit(q.ItemFlags, kFlagNoMemo);
        q.MemoText = values.Memo;
    } else {
        // The memo text stays in memory; with the bit set it is simply not written.
        q.ItemFlags = SetBit(q.ItemFlags, kFlagNoMemo);
    }
}

std::string DayOfMonthMask(int day)
{
    std::string bytes(4, '\0');
    if (day >= 1 && day <= 32) {
        const auto index = static_cast<std::size_t>((day - 1) / 8);
        bytes[index] = static_cast<char>(1U << ((day - 1) % 8));
    }
    return bytes;
}

std::string WeekdayOccurrenceMask(int weekday, int occurrence)
{
    std::string bytes(5, '\0');
    if (weekday >= 0 && weekday <= 6 && occurrence >= 0 && occurrence <= 4)
        bytes[static_cast<std::size_t>(occurrence)] = static_cast<char>(1U << weekday);
    return bytes;
}

int MaskDayOfMonth(std::string_view ruleBytes)
{
    int last = 0;
    for (std::size_t k = 0; k < 4; ++k)
        for (int bit = 0; bit < 8; ++bit)
            if (TestBit(RuleByte(ruleBytes, k), bit))
                last = static_cast<int>(k) * 8 + bit + 1;
    return last;
}

std::string SoundBytes(SoundItem sound, const std::string &typed)
{
    std::string bytes;
    switch (sound) {
    case SoundItem::Silent: bytes = std::string(1, static_cast<char>(kSoundSilent)); break;
    case SoundItem::Rings: bytes = std::string(1, static_cast<char>(kSoundRings)); break;
    case SoundItem::Chimes: bytes = std::string(1, static_cast<char>(kSoundChimes)); break;
    case SoundItem::Fanfare: bytes = "SYS$AL01"; break;
    case SoundItem::SoftBells: bytes = "SYS$AL02"; break;
    case SoundItem::ChurchBells: bytes = "SYS$AL03"; break;
    default: bytes = typed.substr(0, 8); break;
    }
    bytes.resize(8, '\0');
    return bytes;
}

std::optional<SoundItem> SoundItemOf(std::string_view stored, std::string &typedName)
{
    if (stored.empty())
        return std::nullopt;
    const auto code = static_cast<unsigned char>(stored[0]);
    if (code < 17) {
        switch (code) {
        case kSoundSilent: return SoundItem::Silent;
        case kSoundRings: return SoundItem::Rings;
        case kSoundChimes: return SoundItem::Chimes;
        default: return std::nullopt;
        }
    }
    // A name is shown as far as its first NUL: the rest is the padding to 8 bytes.
    const std::string name(stored.substr(0, stored.find('\0')));
    if (name.rfind("SYS$AL", 0) == 0) {
        const std::string number = name.substr(6, 2);
        if (!number.empty() && std::all_of(number.begin(), number.end(), IsDigit)) {
            switch (std::stoi(number)) {
            case 1: return SoundItem::Fanfare;
            case 2: return SoundItem::SoftBells;
            case 3: return SoundItem::ChurchBells;
            default: break;
            }
        }
    }
    typedName = name;
    return SoundItem::Typed;
}

bool AddDisabledDate(DiaryEntry &series, std::uint16_t day)
{
    if (series.RepeatInfo.Exceptions.size() >= kMaxExceptions)
        return false;
    series.RepeatInfo.Exceptions.push_back(day);
    return true;
}

namespace {

// The form stored as a new record after the last one.
DiaryEntry NewRecord(const EntryTable &entries, const EditorValues &values, std::uint16_t day, int todoList,
                     const LocaleFormat &locale)
{
    DiaryEntry record;
    const auto newIndex = static_cast<std::uint32_t>(entries.size());
    StoreValues(values, record, newIndex, day, todoList, locale);
    return record;
}

} // namespace

std::uint16_t LaterPartStart(const DiaryEntry &series, std::uint16_t day)
{
    // Its first date anchors a rule's interval (every third day, every other month), so the
    // day after would move the rhythm of a series that does not occur every day.
    const int next = OccurrenceAfter(series, day);
    if (next >= 0)
        return static_cast<std::uint16_t>(next);
    return day == kNoDate ? kNoDate : static_cast<std::uint16_t>(day + 1);
}

std::optional<RecordWrites> RepeatSaveWrites(RepeatSaveChoice choice, const EntryTable &entries,
                                             std::uint32_t editIndex, std::uint16_t day, EditorValues values,
                                             int todoList, const LocaleFormat &locale)
{
    if (editIndex >= entries.size())
        return std::nullopt;
    // The occurrence day is the calendar's date, so it is also the date a crossed-out to-do
    // gets.
    DiaryEntry series = OwnedCopy(entries[editIndex]);
    RecordWrites writes;
    switch (choice) {
    case RepeatSaveChoice::All:
        StoreValues(values, series, editIndex, day, todoList, locale);
        break;
    case RepeatSaveChoice::JustThisOne:
        if (!AddDisabledDate(series, day))
            return std::nullopt;
        values.Repeat = false;
        values.DateStart = DateFieldText(day, locale);
        writes.Appended.push_back(NewRecord(entries, values, day, todoList, locale));
        break;
    case RepeatSaveChoice::ThisAndFuture:
        // The series ends the day before; at day 0 there is no day before, and wrapping would
        // make it run for ever.
        series.RepeatInfo.RepeatEnd = day == 0 ? 0 : static_cast<std::uint16_t>(day - 1);
        values.DateStart = DateFieldText(day, locale);
        writes.Appended.push_back(NewRecord(entries, values, day, todoList, locale));
        break;
    case RepeatSaveChoice::ThisAndPrevious:
        series.ItemDate = LaterPartStart(series, day);
        values.Forever = false;
        values.DateEnd = DateFieldText(day, locale);
        writes.Appended.push_back(NewRecord(entries, values, day, todoList, locale));
        break;
    default:
        return std::nullopt;
    }
    writes.Replaced.emplace_back(editIndex, std::move(series));
    return writes;
}

std::optional<RecordWrites> RepeatEraseWrites(RepeatEraseChoice choice, const EntryTable &entries,
                                              std::uint32_t editIndex, std::uint16_t day)
{
    if (editIndex >= entries.size())
        return std::nullopt;
    DiaryEntry series = OwnedCopy(entries[editIndex]);
    switch (choice) {
    case RepeatEraseChoice::All:
        // The slot stays, so every later record keeps its index.
        series.ItemType = kEmptySlot;
        break;
    case RepeatEraseChoice::JustThisOne:
        if (!AddDisabledDate(series, day))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    RecordWrites writes;
    writes.Replaced.emplace_back(editIndex, std::move(series));
    return writes;
}

} // namespace tessaryn::editor
