#pragma once
// The entry editor's controls as plain values, and the translation between them and a diary
// record: what a new entry starts with, what an opened entry shows, the checks made before
// anything is stored, and the store itself. The editor window only moves these values in and
// out of its controls; everything a field means is decided here.

#include "data/diary_store.h"
#include "data/record_writes.h"
#include "data/diary_types.h"
#include "data/locale_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::editor {

// The items of the sound chooser, in its order from Silent; a name typed into it is Typed with
// the name in SoundText. The sound codes the record holds are the file's (kSoundSilent, ...).
enum class SoundItem : int { Typed = -1, Silent, Rings, Chimes, Fanfare, SoftBells, ChurchBells };

struct EditorValues {
    EntryKind Type = EntryKind::Timed; // the type buttons
    std::string Text;           // the entry text, Windows-1252
    // The three masked date fields as typed: "dd/mm/yyyy" in the locale's order of day and
    // month (LocaleFormat::ShortDate); an empty field reads "  /  /    ".
    std::string DateStart;
    std::string DueDateEdit;
    std::string DateEnd;

    int StartMinutes = 0;       // the start time, minutes after midnight
    int DurationHours = 0;      // the duration's hours, 0..23
    int DurationMinutes = 0;    // the duration's minutes, 0..60
    int SlotHours = 24;         // the slot time's hour, 0..24; 24 = no slot
    bool Active = true;         // not crossed out (the cross-out button shows; when crossed out, the enable button)

    bool Alarm = false;
    int AlarmMinutes = 0;       // the alarm time, minutes after midnight
    int DaysBefore = 0;         // the alarm's days before, 0..30
    SoundItem Sound = SoundItem::Rings;
    std::string SoundText;      // the typed name when Sound is Typed

    bool SymbolShown = false;   // the display letter is on
    std::string Symbol = "X";   // the display letter
    bool Bold = false, Underline = false, Italic = false;

    bool HasMemo = false;       // the memo check box
    std::string Memo;           // the opened entry's memo, stored unchanged

    bool Repeat = false;        // the repeat check box
    int RepeatKind = 0;         // the repeat kind, 0 Daily .. 4 Yearly
    int Interval = 1;           // the repeat interval, 1..254
    bool Forever = true;
    std::array<bool, 7> Weekdays{true, false, false, false, false, false, false}; // the weekday checks, Monday first
    int WeekStart = 0;          // the weekly repeat's first weekday, 0 Monday
    int DayOfMonth = 1;         // the monthly repeat's day of the month, 1..31
    int Occurrence = 0;         // the monthly repeat's week: 0 "1st occurrence" .. 4 "Last occurrence"
    int OccurrenceWeekday = 0;  // the monthly repeat's weekday, 0 Monday
    std::vector<std::uint16_t> Exceptions; // the occurrence dialog's list, in its order
    // Not used: StoreValues writes into the existing record, so Daily and Yearly, which have
    // no rule bytes of their own, keep the record's bytes without being carried here.
    std::string KeptRuleBytes;

    bool BaseYear = false;      // the anniversary has a base year
    int AnniYear = 1990;        // the base year, 1900..2049
    int AnniDisplay = 0;        // how the anniversary shows: 0 "None" .. 3 "Base & Elapsed Years"

    bool Dated = true;          // the to-do has a due date (its check box and the hidden mark)
    int WarningDays = 0;        // the to-do's warning days, 0..6933
    int Priority = 1;           // the to-do's priority, 1..9
    int DueDisplay = 0;         // how the due date shows: 0 "Automatic" .. 3 "None"

    bool operator==(const EditorValues &) const = default;
};

// The empty-field text of a masked date field.
inline constexpr const char *kEmptyDate = "  /  /    ";

// A date field's text to a day number, read as every date the user types is read
// (LocaleFormat::ReadShortDate): nothing for an empty, incomplete or impossible date or one
// outside 1 January 1970 .. 5 June 2149.
std::optional<std::uint16_t> ParseDateField(const std::string &text, const LocaleFormat &locale);
std::string DateFieldText(std::uint16_t dayNumber, const LocaleFormat &locale);

// What a new entry starts with: the entry defaults, the calendar's date in the start and due
// date fields, Daily / not repeating / Forever with its date (6 June 2149) as the end, and the
// first weekday. The symbol check, slot, anniversary,
// priority, warning days, day of month and the other weekday boxes keep what `previous` (the
// editor's last use) had.
EditorValues NewEntryValues(const EditorValues &previous, const EntryDefaults &defaults, std::uint16_t calendarDay,
                            const LocaleFormat &locale);

// What an opened record shows, over the values of a reset editor (`reset`, from NewEntryValues).
// A record that is no entry shows as Timed. The end date is a repeating record's stored end (for ever too), else the calendar's date.
EditorValues RecordValues(const DiaryEntry &record, const EditorValues &reset, std::uint16_t calendarDay,
                          int calendarYear, const LocaleFormat &locale);

// Why values cannot be stored: the text to tell the user, and whether it is a date field that
// holds no valid date (an input error, as the platform's date conversion reports one) rather
// than a value the entry cannot take.
struct StoreRefusal {
    std::string Text;
    bool BadDate = false;
    bool Empty = false; // no text at all: the box offers Cancel, as there is nothing to put right
    bool operator==(const StoreRefusal &) const = default;
};

// The reason the values cannot be stored, or nothing: every date field the store would read is
// a real date, the interval and years are in range, a repeating to-do is dated, and the record
// would fit the file's 4095-byte limit.
std::optional<StoreRefusal> CheckValues(const EditorValues &values, const LocaleFormat &locale);

// Writes the values into `record` field by field; fields the form does not show keep their
// values. Call only with values CheckValues accepted. `editIndex` becomes RecordIndex,
// `calendarDay` is the date a crossed-out to-do carries, `todoList` the chosen to-do list.
// The caller marks the diary changed.
void StoreValues(const EditorValues &values, DiaryEntry &record, std::uint32_t editIndex, std::uint16_t calendarDay,
                 int todoList, const LocaleFormat &locale);

// Rule bytes and the sound name as the record holds them.
std::string DayOfMonthMask(int day);                          // 4 bytes, bit (d-1) of the mask
std::string WeekdayOccurrenceMask(int weekday, int occurrence); // 5 bytes
int MaskDayOfMonth(std::string_view ruleBytes);              // the last set day, 1..32, or 0
std::string SoundBytes(SoundItem sound, const std::string &typed); // exactly 8 bytes
// The chooser item for a stored sound; Typed with the name for other names, nothing when
// the stored code is not one the chooser knows (the chooser keeps its value).
std::optional<SoundItem> SoundItemOf(std::string_view stored, std::string &typedName);

// The choices of the repeat-save and repeat-erase dialogs.
enum class RepeatSaveChoice { All = 0, JustThisOne, ThisAndFuture, ThisAndPrevious };
enum class RepeatEraseChoice { All = 0, JustThisOne };

// Adds `day` to a series' disabled dates; false, and nothing added, when its one-byte count is
// already full.
bool AddDisabledDate(DiaryEntry &series, std::uint16_t day);

// Where the later part of `series` starts when it is split after `day` ("This and all
// previous"): its next occurrence after that day, so it keeps every date it had; the day after
// when none follows (the part then shows nowhere).
std::uint16_t LaterPartStart(const DiaryEntry &series, std::uint16_t day);

// Save of the repeating record entries[editIndex] on the occurrence day `day`: "All" stores
// the form over it; the other choices change the series and append the form as a new record.
// Nothing (and nothing to write) when the series already holds 255 disabled dates and the
// choice would add one.
std::optional<RecordWrites> RepeatSaveWrites(RepeatSaveChoice choice, const EntryTable &entries,
                                             std::uint32_t editIndex, std::uint16_t day, EditorValues values,
                                             int todoList, const LocaleFormat &locale);
// Erase of the repeating record: "All" empties its slot, "Just this one" disables the day.
std::optional<RecordWrites> RepeatEraseWrites(RepeatEraseChoice choice, const EntryTable &entries,
                                              std::uint32_t editIndex, std::uint16_t day);

} // namespace tessaryn::editor
