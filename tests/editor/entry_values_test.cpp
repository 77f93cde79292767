#include "editor/entry_values.h"

#include "data/date_rules.h"
#include "data/diary_writer.h"
#include "engine/alarm_scan.h"
#include "engine/occurrence_list.h"
#include "engine/repeat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::editor {
namespace {

const LocaleFormat &English() { return EnglishLocale(); }

std::uint16_t Day(int y, unsigned m, unsigned d)
{
    return DateToDayNumber(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d});
}

// The calendar date most tests run on: a Saturday.
const std::uint16_t kCalendar = Day(2026, 3, 14);

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

std::string Padded(std::string s)
{
    s.resize(8, '\0');
    return s;
}

// The record's bytes as the writer puts them in a file, after the header, in hex so that a
// difference shows where it is.
std::string Image(const DiaryEntry &record)
{
    const BuildResult built = BuildDiaryImage({record});
    EXPECT_FALSE(built.Error);
    std::string hex;
    for (std::size_t i = 32; i < built.Bytes.size(); ++i) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[built.Bytes[i] >> 4];
        hex += kDigits[built.Bytes[i] & 15];
        hex += ' ';
    }
    return hex;
}

// Whether the day lists show a repeating entry on a day: its rule selects the day and the day
// is not disabled.
bool Listed(int day, const DiaryEntry &e)
{
    if (!e.Repeats())
        return e.ItemDate == day;
    const auto &off = e.RepeatInfo.Exceptions;
    return OccursOn(day, e) && std::find(off.begin(), off.end(), day) == off.end();
}

// The editor as a new entry leaves it, from a first use with the built-in defaults.
EditorValues Reset()
{
    return NewEntryValues(EditorValues{}, EntryDefaults{}, kCalendar, English());
}

EditorValues Open(const DiaryEntry &record, std::uint16_t calendar = kCalendar)
{
    return RecordValues(record, Reset(), calendar, 2026, English());
}

// An active, non-repeating record without alarm, memo or symbol; ItemFlags bits 5..7 set so
// that a store that touches them shows in the image.
DiaryEntry Record(std::uint8_t type, std::uint16_t date, std::string text)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = date;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0xE0 | 0x1B;
    e.Symbol = 'X';
    e.ItemText = std::move(text);
    e.RecordIndex = 7;
    return e;
}

void WithAlarm(DiaryEntry &e, int daysBefore, int minutes, std::string sound)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~0x08U);
    e.AlarmOffset = MakeAlarmOffset(daysBefore, minutes);
    e.AlarmSound = Padded(std::move(sound));
}

void WithMemo(DiaryEntry &e, std::string memo)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~0x10U);
    e.MemoText = std::move(memo);
}

void WithSymbol(DiaryEntry &e, char symbol)
{
    e.ItemFlags |= 0x04;
    e.Symbol = static_cast<std::uint8_t>(symbol);
}

void WithRepeat(DiaryEntry &e, std::uint8_t kind, int interval, std::string rules, std::uint16_t end,
                std::vector<std::uint16_t> exceptions)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~0x01U);
    e.RepeatInfo.RepeatKind = kind;
    e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(interval - 1);
    e.RepeatInfo.RepeatEnd = end;
    e.RepeatInfo.RepeatEntryType = e.ItemType;
    e.RepeatInfo.RepeatDays = std::move(rules);
    e.RepeatInfo.Exceptions = std::move(exceptions);
}

void Crossed(DiaryEntry &e) { e.ItemFlags &= static_cast<std::uint8_t>(~0x02U); }

struct RoundTripCase {
    const char *name;
    DiaryEntry record;
    // The record as the editor writes it back, where it deliberately differs from the original.
    std::function<void(DiaryEntry &)> normalised;
};

// Opening a record and storing it unchanged writes the same bytes, except where the editor
// rewrites a field on purpose: a crossed-out to-do carries the calendar date it was stored on.
// (AlarmArmed becomes 1 and only TextStyle bits 0, 1 and 5 survive; neither is exercised here:
// AlarmArmed is not in the file, and the style bytes below hold only those bits.)
TEST(EntryValues, OpeningAndStoringUnchangedKeepsEveryByte)
{
    std::vector<RoundTripCase> cases;
    {
        DiaryEntry e = Record(kTimed, Day(2026, 3, 2), "Team meeting");
        e.StartTime = 9 * 60 + 30;
        e.Duration = 90;
        e.TextStyle = 0x21;
        WithAlarm(e, 1, 8 * 60 + 45, "Bell");
        WithMemo(e, std::string("\0\0\0memo header!Bring the slides\0and coffee", 41));
        WithSymbol(e, 'M');
        WithRepeat(e, kWeekly, 3, Bytes({0x05, 6}), Day(2026, 12, 31), {Day(2026, 3, 16), Day(2026, 3, 4)});
        cases.push_back({"timed, weekly with exceptions, typed sound, memo, symbol", e, nullptr});
    }
    {
        DiaryEntry e = Record(kTimed, Day(2026, 3, 2), "Midnight check");
        e.StartTime = 0;
        e.Duration = 23 * 60 + 59;
        WithAlarm(e, 0, 0, "\x10");
        cases.push_back({"timed, alarm at 00:00 the same day, silent", e, nullptr});
    }
    {
        DiaryEntry e = Record(kUntimed, Day(2026, 1, 31), "Pay rent");
        e.SlotTime = 600;
        e.TextStyle = 0x02;
        WithAlarm(e, 3, 10 * 60, "SYS$AL02");
        WithRepeat(e, kMonthlyByDate, 1, DayOfMonthMask(31), kNoDate, {Day(2026, 5, 31)});
        cases.push_back({"untimed, monthly by date, Soft Bells", e, nullptr});
    }
    {
        DiaryEntry e = Record(kUntimed, Day(2026, 3, 1), "Water plants");
        e.SlotTime = 0;
        WithRepeat(e, kDaily, 254, "", Day(2027, 1, 1), {});
        cases.push_back({"untimed, daily every 254th, slot 0", e, nullptr});
    }
    {
        DiaryEntry e = Record(kAnniversary, Day(1984, 7, 9), "Sam's birthday");
        e.AnniBaseYear = 1984;
        e.AnniDisplay = 3;
        WithAlarm(e, 30, 23 * 60 + 59, "SYS$AL01");
        WithSymbol(e, 'B');
        WithRepeat(e, kYearly, 1, "", kNoDate, {Day(2025, 7, 9)});
        cases.push_back({"anniversary with base year, yearly, Fanfare 30 days before", e, nullptr});
    }
    {
        DiaryEntry e = Record(kAnniversary, Day(2001, 2, 3), "Moved in");
        e.AnniDisplay = 2;
        cases.push_back({"anniversary without base year, one-off", e, nullptr});
    }
    {
        DiaryEntry e = Record(kTodo, Day(2026, 3, 19), "Tax return");
        e.DueDate = Day(2026, 3, 29);
        e.TodoListIndex = 3;
        e.TodoPriority = 6 + 16 * 2;
        e.TodoExtra = 0xDEADBEEF;
        e.SlotTime = 14 * 60;
        WithAlarm(e, 2, 7 * 60, "\x02");
        WithMemo(e, "short memo");
        WithRepeat(e, kMonthlyByDay, 2, WeekdayOccurrenceMask(6, 4), Day(2027, 3, 1), {Day(2026, 5, 31)});
        cases.push_back({"dated to-do, monthly by day, Chimes, memo", e, nullptr});
    }
    {
        DiaryEntry e = Record(kTodo, kNoDate, "Someday: learn the cello");
        e.DueDate = kNoDate;
        e.TodoListIndex = 3;
        e.TodoPriority = 8 + 16 * 3;
        e.TodoExtra = 42;
        WithAlarm(e, 0, 12 * 60, "\x01");
        cases.push_back({"undated to-do", e, nullptr});
    }
    {
        DiaryEntry e = Record(kTodo, Day(2026, 2, 20), "Renew passport");
        e.DueDate = Day(2026, 2, 10);
        e.TodoListIndex = 3;
        e.TodoPriority = 1;
        Crossed(e);
        cases.push_back({"crossed-out to-do", e, [](DiaryEntry &r) { r.ItemDate = kCalendar; }});
    }
    {
        DiaryEntry e = Record(kUntimed, Day(2026, 3, 9), "Cancelled lunch");
        e.Symbol = '7'; // shown nowhere: the symbol bit is clear, the byte must survive
        Crossed(e);
        cases.push_back({"crossed-out untimed", e, nullptr});
    }

    for (const RoundTripCase &c : cases) {
        const EditorValues values = Open(c.record);
        ASSERT_EQ(CheckValues(values, English()), std::nullopt) << c.name;
        DiaryEntry stored = c.record;
        stored.AlarmArmed = 0;
        StoreValues(values, stored, c.record.RecordIndex, kCalendar, c.record.TodoListIndex, English());
        DiaryEntry expected = c.record;
        if (c.normalised)
            c.normalised(expected);
        EXPECT_EQ(Image(stored), Image(expected)) << c.name;
        EXPECT_EQ(stored.AlarmArmed, 1) << c.name;
        EXPECT_EQ(stored.RecordIndex, c.record.RecordIndex) << c.name;
        // Storing the values over an empty record gives the same bytes, apart from the fields
        // the form does not show.
        DiaryEntry fresh;
        StoreValues(values, fresh, c.record.RecordIndex, kCalendar, c.record.TodoListIndex, English());
        fresh.TodoExtra = expected.TodoExtra;
        fresh.ItemFlags |= expected.ItemFlags & 0xE0;
        fresh.Symbol = expected.Symbol;
        EXPECT_EQ(Image(fresh), Image(expected)) << c.name;
    }
}

TEST(EntryValues, DateFields)
{
    struct MonthFirst : LocaleFormat {
        std::string ShortTime(int h, int m) const override { return English().ShortTime(h, m); }
        std::string LongTime(int h, int m, int s) const override { return English().LongTime(h, m, s); }
        std::string MonthName(int m) const override { return English().MonthName(m); }
        std::string ShortMonthName(int m) const override { return English().ShortMonthName(m); }
        std::string DayName(int w) const override { return English().DayName(w); }
        std::string ShortDayName(int w) const override { return English().ShortDayName(w); }
        bool DayBeforeMonth() const override { return false; }
    } monthFirst;

    struct Case {
        const char *text;
        bool dayFirst;
        std::optional<std::uint16_t> day;
    };
    const std::vector<Case> cases{
        {"14/03/2026", true, Day(2026, 3, 14)},
        {"03/14/2026", false, Day(2026, 3, 14)},
        {"03/14/2026", true, std::nullopt},
        {"29/02/2024", true, Day(2024, 2, 29)},
        {"29/02/2026", true, std::nullopt},
        {"31/02/2026", true, std::nullopt},
        {"01/01/1970", true, 0},
        {"31/12/1969", true, std::nullopt},
        {"05/06/2149", true, 0xFFFE},
        {"06/06/2149", true, std::nullopt}, // the day number that means "no date"
        {"07/06/2149", true, std::nullopt},
        {kEmptyDate, true, std::nullopt},
        {"14/03/20  ", true, std::nullopt},
        {" 4/03/2026", true, Day(2026, 3, 4)}, // a single digit, as the field's mask leaves it
        {"14-03-2026", true, std::nullopt},
        {"14/03/26", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const Case &c : cases) {
        const LocaleFormat &locale = c.dayFirst ? English() : monthFirst;
        EXPECT_EQ(ParseDateField(c.text, locale), c.day) << c.text;
        if (c.day && c.text[0] != ' ') { // the field writes two digits each
            EXPECT_EQ(DateFieldText(*c.day, locale), c.text);
        }
    }
}

TEST(EntryValues, NewEntryTakesTheDefaultsAndKeepsTheRest)
{
    EditorValues previous = Open([] {
        DiaryEntry e = Record(kTodo, Day(2026, 1, 1), "old");
        e.DueDate = Day(2026, 1, 5);
        e.TodoPriority = 4;
        WithSymbol(e, 'Q');
        WithMemo(e, "old memo");
        WithRepeat(e, kMonthlyByDay, 5, WeekdayOccurrenceMask(3, 2), Day(2026, 6, 1), {Day(2026, 2, 1)});
        return e;
    }());
    previous.Weekdays = {false, true, true, false, false, false, true};
    previous.SlotHours = 9;
    previous.DateEnd = "01/06/2026";

    EntryDefaults defaults;
    defaults.StartTime = 7 * 60 + 15;
    defaults.Duration = 75;
    defaults.Symbol = 'Z';
    defaults.AlarmOn = true;
    defaults.DaysBefore = 2;
    defaults.AlarmTime = 6 * 60;
    defaults.Style = 0x23;

    const EditorValues v = NewEntryValues(previous, defaults, kCalendar, English());
    EXPECT_TRUE(v.Active);
    EXPECT_EQ(v.Text, "");
    EXPECT_EQ(v.StartMinutes, 7 * 60 + 15);
    EXPECT_EQ(v.DurationHours, 1);
    EXPECT_EQ(v.DurationMinutes, 15);
    EXPECT_TRUE(v.Alarm);
    EXPECT_EQ(v.Symbol, "Z");
    EXPECT_EQ(v.AlarmMinutes, 6 * 60);
    EXPECT_EQ(v.DaysBefore, 2);
    EXPECT_TRUE(v.Bold && v.Underline && v.Italic);
    EXPECT_EQ(v.Sound, previous.Sound); // the built-in two-byte default sound leaves the chooser
    EXPECT_FALSE(v.Repeat);
    EXPECT_EQ(v.RepeatKind, 0);
    EXPECT_EQ(v.DateStart, "14/03/2026");
    EXPECT_EQ(v.DueDateEdit, "14/03/2026");
    EXPECT_EQ(v.DateEnd, "06/06/2149"); // Forever's own date, not the end shown before
    EXPECT_EQ(v.DueDisplay, 0);
    EXPECT_EQ(v.Interval, 1);
    EXPECT_TRUE(v.Forever);
    EXPECT_EQ(v.WeekStart, 0);
    EXPECT_TRUE(v.Dated);
    EXPECT_EQ(v.Weekdays, (std::array<bool, 7>{true, true, true, false, false, false, true}));
    EXPECT_EQ(v.Occurrence, 0);
    EXPECT_EQ(v.OccurrenceWeekday, 0);
    EXPECT_FALSE(v.HasMemo);
    EXPECT_TRUE(v.Exceptions.empty());
    // Kept from the last use.
    EXPECT_EQ(v.Type, EntryKind::Todo);
    EXPECT_EQ(v.SlotHours, 9);
    EXPECT_TRUE(v.SymbolShown);
    EXPECT_EQ(v.Priority, 5);
    EXPECT_EQ(v.WarningDays, 4);

    defaults.Sound = Padded("SYS$AL03");
    EXPECT_EQ(NewEntryValues(previous, defaults, kCalendar, English()).Sound, SoundItem::ChurchBells);
}

TEST(EntryValues, SlotAndAlarmAsShown)
{
    struct SlotCase {
        std::uint16_t slot;
        int hours;
    };
    for (const SlotCase &c : std::vector<SlotCase>{{0xFFFF, 24}, {600, 10}, {0, 0}, {90, 1}, {1380, 23}, {1440, 24}}) {
        DiaryEntry e = Record(kUntimed, kCalendar, "slot");
        e.SlotTime = c.slot;
        EXPECT_EQ(Open(e).SlotHours, c.hours) << c.slot;
    }

    struct AlarmCase {
        std::uint16_t offset;
        int daysBefore;
        int minutes;
    };
    const std::vector<AlarmCase> alarms{
        {MakeAlarmOffset(2, 600), 2, 600},
        {1439, 0, 0},          // 00:00 on the day itself reads back as 00:00
        {0, 0, 1439},          // 23:59 on the day
        {30 * 1440, 30, 1439}, // the furthest the editor offers
        {0xFFFF, 30, 704},     // 45 days in a damaged file: held to the spin's 30
    };
    for (const AlarmCase &c : alarms) {
        DiaryEntry e = Record(kUntimed, kCalendar, "alarm");
        WithAlarm(e, 0, 0, "\x01");
        e.AlarmOffset = c.offset;
        const EditorValues v = Open(e);
        EXPECT_TRUE(v.Alarm);
        EXPECT_EQ(v.DaysBefore, c.daysBefore) << c.offset;
        EXPECT_EQ(v.AlarmMinutes, c.minutes) << c.offset;
    }

    // Without an alarm the alarm fields keep the reset values, whatever the record holds.
    DiaryEntry silent = Record(kUntimed, kCalendar, "no alarm");
    silent.AlarmOffset = MakeAlarmOffset(5, 100);
    silent.AlarmSound = Padded("SYS$AL03");
    const EditorValues v = Open(silent);
    EXPECT_FALSE(v.Alarm);
    EXPECT_EQ(v.DaysBefore, Reset().DaysBefore);
    EXPECT_EQ(v.AlarmMinutes, Reset().AlarmMinutes);
    EXPECT_EQ(v.Sound, Reset().Sound);

    // Storing: slot 24 is no slot; the alarm uses the one 1440-minute scale.
    EditorValues store = Reset();
    store.Type = EntryKind::Untimed;
    store.Text = "x";
    store.Alarm = true;
    struct StoreCase {
        int slotHours, daysBefore, minutes;
        std::uint16_t slot, offset;
    };
    for (const StoreCase &c : std::vector<StoreCase>{{24, 0, 0, 0xFFFF, 1439}, {10, 2, 600, 600, 2 * 1440 + 839}}) {
        store.SlotHours = c.slotHours;
        store.DaysBefore = c.daysBefore;
        store.AlarmMinutes = c.minutes;
        DiaryEntry r;
        StoreValues(store, r, 1, kCalendar, 0, English());
        EXPECT_EQ(r.SlotTime, c.slot);
        EXPECT_EQ(r.AlarmOffset, c.offset);
        EXPECT_EQ(AlarmMinutes(r.AlarmOffset), c.minutes);
        EXPECT_EQ(AlarmDaysBefore(r.AlarmOffset), c.daysBefore);
    }
}

TEST(EntryValues, SoundNames)
{
    struct Case {
        std::string stored;
        std::optional<SoundItem> item;
        std::string typed;
    };
    const std::vector<Case> cases{
        {Padded("SYS$AL01"), SoundItem::Fanfare, ""},
        {Padded("SYS$AL02"), SoundItem::SoftBells, ""},
        {Padded("SYS$AL03"), SoundItem::ChurchBells, ""},
        {Padded("\x10"), SoundItem::Silent, ""},
        {"\x10", SoundItem::Silent, ""},
        {Padded("\x01"), SoundItem::Rings, ""},
        {Padded("\x02"), SoundItem::Chimes, ""},
        {Padded("\x05"), std::nullopt, ""}, // an unknown code leaves the chooser as it was
        {"", std::nullopt, ""},
        {Padded("Bell"), SoundItem::Typed, "Bell"},
        {Padded("SYS$AL07"), SoundItem::Typed, "SYS$AL07"},
        {Padded("SYS$ALxy"), SoundItem::Typed, "SYS$ALxy"},
        {"LongName", SoundItem::Typed, "LongName"},
    };
    for (const Case &c : cases) {
        std::string typed;
        EXPECT_EQ(SoundItemOf(c.stored, typed), c.item) << c.stored;
        EXPECT_EQ(typed, c.typed) << c.stored;
    }

    struct BytesCase {
        SoundItem sound;
        std::string typed;
        std::string bytes;
    };
    const std::vector<BytesCase> stored{
        {SoundItem::Silent, "", Padded("\x10")},
        {SoundItem::Rings, "", Padded("\x01")},
        {SoundItem::Chimes, "", Padded("\x02")},
        {SoundItem::Fanfare, "", "SYS$AL01"},
        {SoundItem::SoftBells, "", "SYS$AL02"},
        {SoundItem::ChurchBells, "", "SYS$AL03"},
        {SoundItem::Typed, "Bell", Padded("Bell")},
        {SoundItem::Typed, "Nightingale", "Nighting"},
        {SoundItem::Typed, "", Padded("")},
    };
    for (const BytesCase &c : stored) {
        EXPECT_EQ(SoundBytes(c.sound, c.typed), c.bytes) << static_cast<int>(c.sound) << " " << c.typed;
        EXPECT_EQ(SoundBytes(c.sound, c.typed).size(), 8U);
    }
}

TEST(EntryValues, RuleBytes)
{
    struct MaskCase {
        std::string rules;
        int day;
    };
    for (const MaskCase &c : std::vector<MaskCase>{{Bytes({0x04, 0x00, 0x01, 0x00}), 17},
                                                   {Bytes({0, 0, 0, 0x80}), 32},
                                                   {Bytes({0, 0, 0, 0}), 0},
                                                   {"", 0},
                                                   {Bytes({0x01}), 1},
                                                   {Bytes({0, 0, 0, 0, 0xFF}), 0}})
        EXPECT_EQ(MaskDayOfMonth(c.rules), c.day);

    struct DayCase {
        int day;
        std::string bytes;
    };
    for (const DayCase &c : std::vector<DayCase>{{1, Bytes({1, 0, 0, 0})},
                                                 {17, Bytes({0, 0, 1, 0})},
                                                 {31, Bytes({0, 0, 0, 64})},
                                                 {32, Bytes({0, 0, 0, 128})},
                                                 {0, Bytes({0, 0, 0, 0})}}) {
        EXPECT_EQ(DayOfMonthMask(c.day), c.bytes) << c.day;
        if (c.day >= 1) {
            EXPECT_EQ(MaskDayOfMonth(c.bytes), c.day);
        }
    }

    struct OccurrenceCase {
        int weekday, occurrence;
        std::string bytes;
    };
    for (const OccurrenceCase &c : std::vector<OccurrenceCase>{{6, 4, Bytes({0, 0, 0, 0, 64})},
                                                               {0, 0, Bytes({1, 0, 0, 0, 0})},
                                                               {2, 1, Bytes({0, 4, 0, 0, 0})},
                                                               {7, 0, Bytes({0, 0, 0, 0, 0})}})
        EXPECT_EQ(WeekdayOccurrenceMask(c.weekday, c.occurrence), c.bytes);
}

TEST(EntryValues, RepeatRulesAsShown)
{
    struct Case {
        const char *name;
        std::uint8_t kind;
        std::string rules;
        std::function<void(const EditorValues &)> check;
    };
    const std::vector<Case> cases{
        {"monthly by day, last Sunday", kMonthlyByDay, Bytes({0, 0, 0, 0, 0x40}),
         [](const EditorValues &v) {
             EXPECT_EQ(v.RepeatKind, kMonthlyByDay);
             EXPECT_EQ(v.Occurrence, 4);
             EXPECT_EQ(v.OccurrenceWeekday, 6);
         }},
        {"monthly by day, the first bit of several; bit 7 is no weekday", kMonthlyByDay, Bytes({0x80, 0, 0x11, 0x02}),
         [](const EditorValues &v) {
             EXPECT_EQ(v.Occurrence, 2);
             EXPECT_EQ(v.OccurrenceWeekday, 0);
         }},
        {"monthly by day without a bit, and short rule bytes", kMonthlyByDay, Bytes({0}),
         [](const EditorValues &v) {
             EXPECT_EQ(v.Occurrence, 0);
             EXPECT_EQ(v.OccurrenceWeekday, 0);
         }},
        {"monthly by date, days 3 and 17", kMonthlyByDate, Bytes({0x04, 0, 0x01, 0}),
         [](const EditorValues &v) { EXPECT_EQ(v.DayOfMonth, 17); }},
        {"monthly by date, day 32 is past the spin", kMonthlyByDate, Bytes({0, 0, 0, 0x80}),
         [](const EditorValues &v) { EXPECT_EQ(v.DayOfMonth, 31); }},
        {"monthly by date without a day", kMonthlyByDate, Bytes({0, 0, 0, 0}),
         [](const EditorValues &v) { EXPECT_EQ(v.DayOfMonth, 1); }},
        {"weekly Monday and Friday, week from Wednesday", kWeekly, Bytes({0x11, 2}),
         [](const EditorValues &v) {
             EXPECT_EQ(v.Weekdays, (std::array<bool, 7>{true, false, false, false, true, false, false}));
             EXPECT_EQ(v.WeekStart, 2);
         }},
        {"weekly with a week start that names no day", kWeekly, Bytes({0x01, 9}),
         [](const EditorValues &v) { EXPECT_EQ(v.WeekStart, 0); }},
        {"a kind above Yearly shows as Daily", 6, "", [](const EditorValues &v) { EXPECT_EQ(v.RepeatKind, kDaily); }},
        {"higher bits of the kind are not the kind", 0x80 | kYearly, "",
         [](const EditorValues &v) { EXPECT_EQ(v.RepeatKind, kYearly); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiaryEntry e = Record(kUntimed, Day(2026, 1, 4), "repeat");
        WithRepeat(e, c.kind, 1, c.rules, kNoDate, {Day(2026, 2, 1), Day(2026, 1, 18)});
        const EditorValues v = Open(e);
        EXPECT_TRUE(v.Repeat);
        EXPECT_TRUE(v.Forever);
        EXPECT_EQ(v.DateEnd, "06/06/2149");
        EXPECT_EQ(v.Exceptions, e.RepeatInfo.Exceptions);
        c.check(v);
    }

    // Interval and end.
    DiaryEntry e = Record(kUntimed, Day(2026, 1, 4), "repeat");
    WithRepeat(e, kDaily, 1, "", Day(2026, 8, 1), {});
    e.RepeatInfo.RepeatInterval = 255; // every 256th: more than the spin's 254
    const EditorValues v = Open(e);
    EXPECT_EQ(v.Interval, 254);
    EXPECT_FALSE(v.Forever);
    EXPECT_EQ(v.DateEnd, "01/08/2026");
    // A one-off entry shows the calendar date as its end and stays "for ever".
    const EditorValues once = Open(Record(kUntimed, Day(2026, 1, 4), "once"));
    EXPECT_FALSE(once.Repeat);
    EXPECT_TRUE(once.Forever);
    EXPECT_EQ(once.DateEnd, "14/03/2026");
}

TEST(EntryValues, TodoFieldsAsShown)
{
    struct Case {
        const char *name;
        std::uint16_t itemDate, dueDate;
        std::uint8_t priority;
        bool dated;
        std::string start, due;
        int warningDays, shownPriority, dueDisplay;
    };
    const std::vector<Case> cases{
        {"undated", kNoDate, kNoDate, 0x00, false, "14/03/2026", "14/03/2026", 0, 1, 0},
        {"warned ten days before", Day(2026, 3, 19), Day(2026, 3, 29), 0x28, true, "19/03/2026", "29/03/2026", 10, 9,
         2},
        {"warning date after the due date", Day(2026, 3, 20), Day(2026, 3, 10), 0x31, true, "20/03/2026",
         "10/03/2026", 0, 2, 3},
        {"priority nibble 12 and display nibble 5 are held", Day(2026, 3, 1), Day(2026, 3, 1), 0x5C, true,
         "01/03/2026", "01/03/2026", 0, 9, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiaryEntry e = Record(kTodo, c.itemDate, "todo");
        e.DueDate = c.dueDate;
        e.TodoPriority = c.priority;
        const EditorValues v = Open(e);
        EXPECT_EQ(v.Type, EntryKind::Todo);
        EXPECT_EQ(v.Dated, c.dated);
        EXPECT_EQ(v.DateStart, c.start);
        EXPECT_EQ(v.DueDateEdit, c.due);
        EXPECT_EQ(v.WarningDays, c.warningDays);
        EXPECT_EQ(v.Priority, c.shownPriority);
        EXPECT_EQ(v.DueDisplay, c.dueDisplay);
    }

    DiaryEntry anniversary = Record(kAnniversary, Day(1990, 1, 1), "old");
    anniversary.AnniBaseYear = 1850;
    anniversary.AnniDisplay = 0x07;
    const EditorValues a = Open(anniversary);
    EXPECT_TRUE(a.BaseYear);
    EXPECT_EQ(a.AnniYear, 1900);
    EXPECT_EQ(a.AnniDisplay, 3);
}

TEST(EntryValues, StoringRewritesWhatTheFormShowsAndKeepsTheRest)
{
    DiaryEntry old = Record(kUntimed, Day(2026, 1, 4), "old");
    old.TextStyle = 0xFF;
    old.Symbol = 'Q';
    old.MemoText = "kept memo";
    old.FilePos = 1234;
    WithRepeat(old, 0x80 | kDaily, 2, Bytes({9, 9, 9, 9}), Day(2026, 9, 1), {Day(2026, 1, 6)});

    EditorValues v = Open(old);
    v.Text = std::string(300, 'a');
    v.Bold = true;
    v.Underline = false;
    v.Italic = false;
    DiaryEntry r = old;
    StoreValues(v, r, 3, kCalendar, 0, English());
    EXPECT_EQ(r.ItemText, std::string(255, 'a'));
    EXPECT_EQ(r.TextStyle, 0x01);
    EXPECT_EQ(r.RepeatInfo.RepeatKind, kDaily);                    // the editor rewrites the whole byte
    EXPECT_EQ(r.RepeatInfo.RepeatDays, old.RepeatInfo.RepeatDays); // Daily keeps the old rule bytes
    EXPECT_EQ(r.FilePos, 1234U);
    EXPECT_EQ(r.RecordIndex, 3U);
    EXPECT_EQ(r.ItemFlags & 0xE0, 0xE0);
    EXPECT_EQ(r.MemoText, "kept memo");
    EXPECT_FALSE(r.HasMemo());

    // Turning the repeat off keeps the old block behind a set bit 0.
    v.Repeat = false;
    v.RepeatKind = kWeekly;
    r = old;
    StoreValues(v, r, 3, kCalendar, 0, English());
    EXPECT_FALSE(r.Repeats());
    EXPECT_EQ(r.RepeatInfo, old.RepeatInfo);

    // Weekly rule bytes, monthly ones, interval, end and the exceptions from the form.
    struct RuleCase {
        int kind;
        std::function<void(EditorValues &)> set;
        std::string bytes;
    };
    const std::vector<RuleCase> rules{
        {kWeekly, [](EditorValues &e) { e.Weekdays = {true, false, false, false, true, false, false}; },
         Bytes({17, 0})},
        {kMonthlyByDate, [](EditorValues &e) { e.DayOfMonth = 17; }, Bytes({0, 0, 1, 0})},
        {kMonthlyByDay, [](EditorValues &e) { e.Occurrence = 4;
                                   e.OccurrenceWeekday = 6; }, Bytes({0, 0, 0, 0, 64})},
    };
    for (const RuleCase &c : rules) {
        EditorValues w = Open(old);
        w.Repeat = true;
        w.RepeatKind = c.kind;
        w.Interval = 4;
        w.Forever = false;
        w.DateEnd = "30/06/2026";
        w.Exceptions = {Day(2026, 2, 2), Day(2026, 1, 30)};
        c.set(w);
        DiaryEntry s;
        StoreValues(w, s, 0, kCalendar, 0, English());
        EXPECT_TRUE(s.Repeats()) << c.kind;
        EXPECT_EQ(s.RepeatInfo.RepeatKind, c.kind);
        EXPECT_EQ(s.RepeatInfo.RepeatDays, c.bytes) << c.kind;
        EXPECT_EQ(s.RepeatInfo.RepeatInterval, 3);
        EXPECT_EQ(s.RepeatInfo.RepeatEnd, Day(2026, 6, 30));
        EXPECT_EQ(s.RepeatInfo.RepeatEntryType, kUntimed);
        EXPECT_EQ(s.RepeatInfo.Exceptions, w.Exceptions);
    }

    // The symbol is shown only for a letter; otherwise its byte stays as it was.
    struct SymbolCase {
        bool shown;
        std::string symbol;
        bool bit;
        std::uint8_t byte;
    };
    for (const SymbolCase &c : std::vector<SymbolCase>{
             {true, "K", true, 'K'}, {true, "1", false, 'Q'}, {true, "@", false, 'Q'}, {true, "", false, 'Q'},
             {false, "K", false, 'Q'}, {true, "\xE9", true, 0xE9}}) {
        EditorValues w = Open(old);
        w.SymbolShown = c.shown;
        w.Symbol = c.symbol;
        DiaryEntry s = old;
        StoreValues(w, s, 0, kCalendar, 0, English());
        EXPECT_EQ(s.HasSymbol(), c.bit) << c.symbol;
        EXPECT_EQ(s.Symbol, c.byte) << c.symbol;
    }
}

TEST(EntryValues, StoringTodoDates)
{
    EditorValues v = Reset();
    v.Type = EntryKind::Todo;
    v.Text = "todo";
    v.DateStart = "10/03/2026";
    v.DueDateEdit = "20/03/2026";
    v.Priority = 3;
    v.DueDisplay = 2;

    struct Case {
        const char *name;
        bool dated, active;
        std::uint16_t itemDate, dueDate;
    };
    const std::vector<Case> cases{
        {"dated", true, true, Day(2026, 3, 10), Day(2026, 3, 20)},
        {"undated", false, true, kNoDate, kNoDate},
        {"dated, crossed out", true, false, kCalendar, Day(2026, 3, 20)},
        {"undated, crossed out", false, false, kCalendar, kNoDate},
    };
    for (const Case &c : cases) {
        v.Dated = c.dated;
        v.Active = c.active;
        DiaryEntry r;
        StoreValues(v, r, 2, kCalendar, 5, English());
        EXPECT_EQ(r.ItemDate, c.itemDate) << c.name;
        EXPECT_EQ(r.DueDate, c.dueDate) << c.name;
        EXPECT_EQ(r.IsActive(), c.active) << c.name;
        EXPECT_EQ(r.TodoListIndex, 5) << c.name;
        EXPECT_EQ(r.TodoPriority, 2 + 16 * 2) << c.name;
    }
}

TEST(EntryValues, CheckMessages)
{
    EditorValues base = Reset();
    base.Text = "Dentist";
    base.Type = EntryKind::Untimed;

    struct Case {
        const char *name;
        std::function<void(EditorValues &)> change;
        std::optional<std::string> message;
        bool prefixOnly = false;
        bool badDate = false; // a date field holds no date: an error rather than a warning
    };
    auto todo = [](EditorValues &v) {
        v.Type = EntryKind::Todo;
        v.DateStart = "10/03/2026";
        v.DueDateEdit = "14/03/2026";
    };
    const std::vector<Case> cases{
        {"a plain entry", [](EditorValues &) {}, std::nullopt},
        {"no text", [](EditorValues &v) { v.Text.clear(); }, "No Data To Add !!"},
        {"impossible date", [](EditorValues &v) { v.DateStart = "31/02/2026"; },
         "The date \"31/02/2026\" in \"Date\" is not a valid date.", false, true},
        {"empty date", [](EditorValues &v) { v.DateStart = kEmptyDate; }, "There is no date in \"Date\".", false, true},
        {"an undated to-do's start date is still read",
         [&](EditorValues &v) {
             todo(v);
             v.Dated = false;
             v.DateStart = "32/01/2026";
         },
         "The date \"32/01/2026\" in \"Warning from\" is not a valid date.", false, true},
        {"bad due date",
         [&](EditorValues &v) {
             todo(v);
             v.DueDateEdit = "14/13/2026";
         },
         "The date \"14/13/2026\" in \"Due Date\" is not a valid date.", false, true},
        {"an undated to-do's due date is not read",
         [&](EditorValues &v) {
             todo(v);
             v.Dated = false;
             v.DueDateEdit = kEmptyDate;
         },
         std::nullopt},
        {"bad end date",
         [](EditorValues &v) {
             v.Repeat = true;
             v.Forever = false;
             v.DateEnd = "00/01/2026";
         },
         "The date \"00/01/2026\" in \"End Date\" is not a valid date.", false, true},
        {"the end date is not read for ever",
         [](EditorValues &v) {
             v.Repeat = true;
             v.DateEnd = "00/01/2026";
         },
         std::nullopt},
        {"interval 0",
         [](EditorValues &v) {
             v.Repeat = true;
             v.Interval = 0;
         },
         "\"Interval\" must be a number from 1 to 254, not 0."},
        {"interval 255",
         [](EditorValues &v) {
             v.Repeat = true;
             v.Interval = 255;
         },
         "\"Interval\" must be a number from 1 to 254, not 255."},
        {"the interval is not read without repeat", [](EditorValues &v) { v.Interval = 0; }, std::nullopt},
        {"base year 1899",
         [](EditorValues &v) {
             v.Type = EntryKind::Anniversary;
             v.BaseYear = true;
             v.AnniYear = 1899;
         },
         "\"Base Year\" must be a number from 1900 to 2049, not 1899."},
        {"no base year, any year",
         [](EditorValues &v) {
             v.Type = EntryKind::Anniversary;
             v.AnniYear = 1899;
         },
         std::nullopt},
        {"priority 10",
         [&](EditorValues &v) {
             todo(v);
             v.Priority = 10;
         },
         "\"Priority\" must be a number from 1 to 9, not 10."},
        {"undated repeating to-do",
         [&](EditorValues &v) {
             todo(v);
             v.Dated = false;
             v.Repeat = true;
         },
         "Cannot have undated Repeating ToDo"},
        {"a warning date after the due date is the date fields' to put right",
         [&](EditorValues &v) {
             todo(v);
             v.DateStart = "20/03/2026";
         },
         std::nullopt},
        {"a crossed-out to-do keeps its dates in any order",
         [&](EditorValues &v) {
             todo(v);
             v.DateStart = "20/03/2026";
             v.Active = false;
         },
         std::nullopt},
        {"256 disabled dates",
         [](EditorValues &v) {
             v.Repeat = true;
             v.Exceptions.assign(256, 100);
         },
         kTooManyDisabledDates},
        {"255 disabled dates",
         [](EditorValues &v) {
             v.Repeat = true;
             v.Exceptions.assign(255, 100);
         },
         std::nullopt},
        {"a memo too long for a record",
         [](EditorValues &v) {
             v.HasMemo = true;
             v.Memo.assign(4090, 'm');
         },
         "The entry \"Dentist\" is too long to be saved", true},
        {"a long memo that fits",
         [](EditorValues &v) {
             v.HasMemo = true;
             v.Memo.assign(3500, 'm');
         },
         std::nullopt},
        {"a long memo that is not stored",
         [](EditorValues &v) { v.Memo.assign(5000, 'm'); }, std::nullopt},
    };
    for (const Case &c : cases) {
        EditorValues v = base;
        c.change(v);
        const std::optional<StoreRefusal> refusal = CheckValues(v, English());
        const std::optional<std::string> message = refusal ? std::optional(refusal->Text) : std::nullopt;
        EXPECT_EQ(refusal && refusal->BadDate, c.badDate) << c.name;
        if (c.prefixOnly) {
            ASSERT_TRUE(message) << c.name;
            EXPECT_EQ(message->rfind(*c.message, 0), 0U) << c.name << ": " << *message;
        } else {
            EXPECT_EQ(message, c.message) << c.name;
        }
    }
}

// A weekly series on Saturdays from 7 February 2026, for ever, with 21 February disabled,
// between two other records, as a loaded store holds it (with its trailing empty record).
struct SeriesStore {
    DiaryStore store;
    DiaryEntry series;
    static constexpr std::uint32_t kSeries = 1;

    SeriesStore()
    {
        series = Record(kUntimed, Day(2026, 2, 7), "Market");
        series.RecordIndex = kSeries;
        WithRepeat(series, kWeekly, 1, Bytes({0x20, 0}), kNoDate, {Day(2026, 2, 21)});
        DiaryEntry other = Record(kTimed, Day(2026, 3, 14), "Other");
        other.RecordIndex = 0;
        store.Entries = {other, series, DiaryEntry{}};
    }
};

// The choices applied to the fixture's store as the session applies them; false when refused.
bool Save(RepeatSaveChoice choice, DiaryStore &store, std::uint32_t index, std::uint16_t day, EditorValues values)
{
    const std::optional<RecordWrites> writes = RepeatSaveWrites(choice, store.Entries, index, day, values, 0, English());
    if (writes)
        ApplyWrites(store.Entries, *writes);
    return writes.has_value();
}

bool Erase(RepeatEraseChoice choice, DiaryStore &store, std::uint32_t index, std::uint16_t day)
{
    const std::optional<RecordWrites> writes = RepeatEraseWrites(choice, store.Entries, index, day);
    if (writes)
        ApplyWrites(store.Entries, *writes);
    return writes.has_value();
}

TEST(EntryValues, RepeatSaveChoicesOnTheFourteenthOfMarch)
{
    const std::uint16_t d = Day(2026, 3, 14);
    struct Expected {
        std::uint16_t itemDate, repeatEnd;
        bool repeats;
    };
    struct Case {
        const char *name;
        RepeatSaveChoice choice;
        std::function<void(DiaryEntry &)> seriesChange;
        std::optional<Expected> added;
        std::vector<int> seriesOccurs, seriesSkips, addedOccurs, addedSkips;
    };
    const std::vector<Case> cases{
        {"just this one", RepeatSaveChoice::JustThisOne,
         [&](DiaryEntry &s) { s.RepeatInfo.Exceptions.push_back(d); }, Expected{d, 0, false},
         {Day(2026, 3, 7), Day(2026, 3, 21)}, {d}, {d}, {Day(2026, 3, 21)}},
        {"this and all future", RepeatSaveChoice::ThisAndFuture,
         [&](DiaryEntry &s) { s.RepeatInfo.RepeatEnd = Day(2026, 3, 13); }, Expected{d, kNoDate, true},
         {Day(2026, 3, 7)}, {d, Day(2026, 3, 21)}, {d, Day(2026, 3, 21)}, {Day(2026, 3, 7)}},
        {"this and all previous", RepeatSaveChoice::ThisAndPrevious,
         [&](DiaryEntry &s) { s.ItemDate = Day(2026, 3, 21); }, Expected{Day(2026, 2, 7), d, true},
         {Day(2026, 3, 21)}, {d, Day(2026, 3, 7)}, {Day(2026, 2, 14), d}, {Day(2026, 3, 21)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeriesStore f;
        EditorValues values = Open(f.series, d);
        values.Text = "Market, edited";
        ASSERT_TRUE(Save(c.choice, f.store, SeriesStore::kSeries, d, values));
        ASSERT_EQ(f.store.Entries.size(), 4U);
        // The records before and after the series are untouched; the series changes only as named.
        EXPECT_EQ(f.store.Entries[0].ItemText, "Other");
        EXPECT_EQ(f.store.Entries[2], DiaryEntry{});
        DiaryEntry expectedSeries = f.series;
        c.seriesChange(expectedSeries);
        const DiaryEntry series = f.store.Entries[SeriesStore::kSeries];
        EXPECT_EQ(series, expectedSeries);

        const DiaryEntry added = f.store.Entries[3];
        EXPECT_EQ(added.ItemText, "Market, edited");
        EXPECT_EQ(added.RecordIndex, 3U);
        EXPECT_EQ(added.FilePos, 0U);
        EXPECT_EQ(added.ItemDate, c.added->itemDate);
        EXPECT_EQ(added.Repeats(), c.added->repeats);
        if (c.added->repeats) {
            EXPECT_EQ(added.RepeatInfo.RepeatEnd, c.added->repeatEnd);
            EXPECT_EQ(added.RepeatInfo.RepeatDays, f.series.RepeatInfo.RepeatDays);
            // The new series takes the disabled dates the form holds.
            EXPECT_EQ(added.RepeatInfo.Exceptions, f.series.RepeatInfo.Exceptions);
        } else {
            EXPECT_EQ(added.RepeatInfo, RepeatBlock{});
        }
        for (int day : c.seriesOccurs)
            EXPECT_TRUE(Listed(day, series)) << day;
        for (int day : c.seriesSkips)
            EXPECT_FALSE(Listed(day, series)) << day;
        for (int day : c.addedOccurs)
            EXPECT_TRUE(Listed(day, added)) << day;
        for (int day : c.addedSkips)
            EXPECT_FALSE(Listed(day, added)) << day;
        EXPECT_EQ(CheckValues(Open(added, d), English()), std::nullopt);
    }

    // "All" stores the form over the series and appends nothing.
    SeriesStore f;
    EditorValues values = Open(f.series, d);
    values.Text = "Market, all";
    values.Exceptions.clear();
    ASSERT_TRUE(Save(RepeatSaveChoice::All, f.store, SeriesStore::kSeries, d, values));
    ASSERT_EQ(f.store.Entries.size(), 3U);
    DiaryEntry expected = f.series;
    expected.ItemText = "Market, all";
    expected.RepeatInfo.Exceptions.clear();
    EXPECT_EQ(Image(f.store.Entries[SeriesStore::kSeries]), Image(expected));
}

TEST(EntryValues, RepeatEraseChoices)
{
    const std::uint16_t d = Day(2026, 3, 14);
    {
        SeriesStore f;
        ASSERT_TRUE(Erase(RepeatEraseChoice::All, f.store, SeriesStore::kSeries, d));
        ASSERT_EQ(f.store.Entries.size(), 3U);
        EXPECT_EQ(f.store.Entries[SeriesStore::kSeries].ItemType, kEmptySlot);
        EXPECT_EQ(f.store.Entries[0].ItemText, "Other");
    }
    {
        SeriesStore f;
        ASSERT_TRUE(Erase(RepeatEraseChoice::JustThisOne, f.store, SeriesStore::kSeries, d));
        ASSERT_TRUE(Erase(RepeatEraseChoice::JustThisOne, f.store, SeriesStore::kSeries, d));
        EXPECT_EQ(f.store.Entries[SeriesStore::kSeries].RepeatInfo.Exceptions,
                  (std::vector<std::uint16_t>{Day(2026, 2, 21), d, d}));
        EXPECT_FALSE(Listed(d, f.store.Entries[SeriesStore::kSeries]));
        EXPECT_EQ(f.store.Entries.size(), 3U);
    }
}

TEST(EntryValues, ChoicesThatWouldAddA256thDisabledDateAreRefused)
{
    const std::uint16_t d = Day(2026, 3, 14);
    SeriesStore f;
    DiaryEntry full = f.series;
    full.RepeatInfo.Exceptions.assign(kMaxExceptions, Day(2026, 2, 21));
    f.store.Entries.Replace(SeriesStore::kSeries, full);
    const DiaryStore before = f.store;
    const EditorValues values = Open(f.store.Entries[SeriesStore::kSeries], d);

    const auto kSeries = SeriesStore::kSeries;
    EXPECT_FALSE(Save(RepeatSaveChoice::JustThisOne, f.store, kSeries, d, values));
    EXPECT_FALSE(Erase(RepeatEraseChoice::JustThisOne, f.store, SeriesStore::kSeries, d));
    EXPECT_EQ(f.store.Entries, before.Entries);

    // A split adds no disabled date to the old series, so it still goes ahead.
    EXPECT_TRUE(Save(RepeatSaveChoice::ThisAndFuture, f.store, kSeries, d, values));
    EXPECT_EQ(f.store.Entries[SeriesStore::kSeries].RepeatInfo.Exceptions.size(), kMaxExceptions);
    EXPECT_EQ(f.store.Entries.size(), 4U);
}

// A series of every repeat kind, with an interval of 1 and one above, as the editor makes them,
// and the occurrence day D on which the choice is made.
struct SplitCase {
    const char *name;
    std::uint8_t kind;
    int interval;
    std::string rules;
    std::uint16_t start, day;
};

std::vector<SplitCase> SplitCases()
{
    return {
        {"daily", kDaily, 1, "", Day(2027, 1, 17), Day(2027, 1, 20)},
        {"every third day", kDaily, 3, "", Day(2027, 1, 17), Day(2027, 1, 20)},
        {"weekly, Monday and Thursday", kWeekly, 1, Bytes({0x09, 0}), Day(2027, 1, 18), Day(2027, 1, 21)},
        {"every other week, Monday and Thursday", kWeekly, 2, Bytes({0x09, 0}), Day(2027, 1, 18), Day(2027, 2, 1)},
        {"every other week from Sunday, Saturday and Sunday", kWeekly, 2, Bytes({0x60, 6}), Day(2027, 1, 17),
         Day(2027, 2, 6)},
        {"monthly on the 15th", kMonthlyByDate, 1, DayOfMonthMask(15), Day(2027, 1, 15), Day(2027, 3, 15)},
        {"every other month on the 31st", kMonthlyByDate, 2, DayOfMonthMask(31), Day(2027, 1, 31), Day(2027, 5, 31)},
        {"monthly, 2nd Tuesday", kMonthlyByDay, 1, WeekdayOccurrenceMask(1, 1), Day(2027, 1, 12), Day(2027, 2, 9)},
        {"every third month, last Friday", kMonthlyByDay, 3, WeekdayOccurrenceMask(4, 4), Day(2027, 1, 29),
         Day(2027, 4, 30)},
        {"yearly on 29 February", kYearly, 1, "", Day(2028, 2, 29), Day(2032, 2, 29)},
        {"every other year", kYearly, 2, "", Day(2027, 3, 10), Day(2031, 3, 10)},
    };
}

// How many of the records show on `day`.
int Shown(int day, const EntryTable &entries)
{
    int shown = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DiaryEntry e = entries[i];
        shown += e.IsEntry() && Listed(day, e);
    }
    return shown;
}

// Whatever the choice, the parts a series is split into fall on exactly the dates it fell on,
// once each: the changed day is then the new record's, or, for an erase, gone or kept whole.
TEST(EntryValues, SplitPartsKeepEveryDateOfTheSeries)
{
    enum class Then { Same, WithoutDay, Nothing };
    const struct {
        const char *name;
        std::function<bool(DiaryStore &, std::uint16_t, const EditorValues &)> apply;
        Then then;
    } choices[] = {
        {"save all", [](DiaryStore &s, std::uint16_t d, const EditorValues &v) { return Save(RepeatSaveChoice::All, s, 0, d, v); },
         Then::Same},
        {"save just this one",
         [](DiaryStore &s, std::uint16_t d, const EditorValues &v) { return Save(RepeatSaveChoice::JustThisOne, s, 0, d, v); },
         Then::Same},
        {"save this and all future",
         [](DiaryStore &s, std::uint16_t d, const EditorValues &v) { return Save(RepeatSaveChoice::ThisAndFuture, s, 0, d, v); },
         Then::Same},
        {"save this and all previous",
         [](DiaryStore &s, std::uint16_t d, const EditorValues &v) {
             return Save(RepeatSaveChoice::ThisAndPrevious, s, 0, d, v);
         },
         Then::Same},
        {"erase all", [](DiaryStore &s, std::uint16_t d, const EditorValues &) { return Erase(RepeatEraseChoice::All, s, 0, d); },
         Then::Nothing},
        {"erase just this one",
         [](DiaryStore &s, std::uint16_t d, const EditorValues &) { return Erase(RepeatEraseChoice::JustThisOne, s, 0, d); },
         Then::WithoutDay},
    };
    for (const SplitCase &c : SplitCases()) {
        DiaryEntry series = Record(kUntimed, c.start, "Series");
        series.RecordIndex = 0;
        WithRepeat(series, c.kind, c.interval, c.rules, kNoDate, {});
        const int first = c.start - 7, last = c.day + 2500;
        ASSERT_TRUE(OccursOn(c.day, series)) << c.name;
        // The occurrence after D is disabled, so a part that starts there must keep it off.
        int afterDay = c.day + 1;
        while (afterDay < last && !OccursOn(afterDay, series))
            ++afterDay;
        series.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(afterDay)};
        for (const auto &choice : choices) {
            SCOPED_TRACE(std::string(c.name) + ", " + choice.name);
            DiaryStore store;
            store.Entries = {series};
            ASSERT_TRUE(choice.apply(store, c.day, Open(series, c.day)));
            for (int day = first; day <= last; ++day) {
                const int expected =
                    choice.then == Then::Nothing || (choice.then == Then::WithoutDay && day == c.day) ? 0 : Listed(day, series);
                ASSERT_EQ(Shown(day, store.Entries), expected) << "on day " << day;
            }
        }
    }
}

} // namespace
} // namespace tessaryn::editor
