#include "examples/sample_diary.h"

#include "data/date_rules.h"
#include "data/diary_format.h"

#include <chrono>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaryn::examples {

namespace {

using namespace std::chrono;
using namespace std::string_view_literals;

std::uint16_t Day(int y, unsigned m, unsigned d)
{
    return DateToDayNumber(year_month_day{year{y}, month{m}, day{d}});
}

constexpr std::uint16_t Minutes(int hours, int minutes) { return static_cast<std::uint16_t>(hours * 60 + minutes); }

void AppendU16(std::string &out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// A sub-record or record word: type in the top four bits, length in the low twelve.
void AppendWord(std::string &out, int type, std::size_t length)
{
    AppendU16(out, static_cast<std::uint16_t>((type << 12) | (length & 0x0FFF)));
}

class SampleBuilder {
public:
    // An entry of `type`, active, not repeating, without symbol, alarm or memo.
    DiaryEntry &Entry(std::uint8_t type, std::uint16_t date, std::string_view text)
    {
        DiaryEntry &e = Next();
        e.ItemType = type;
        e.ItemDate = date;
        e.SlotTime = kNoSlot;
        e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
        e.Symbol = 'X';
        e.ItemText = text;
        e.RecordIndex = static_cast<std::uint32_t>(entries_.size() - 1);
        return e;
    }
    DiaryEntry &Timed(std::uint16_t date, std::uint16_t start, std::uint16_t duration, std::string_view text)
    {
        DiaryEntry &e = Entry(kTimed, date, text);
        e.SlotTime = 0; // a timed entry keeps its start time where the others keep the slot
        e.StartTime = start;
        e.Duration = duration;
        return e;
    }
    DiaryEntry &Untimed(std::uint16_t date, std::string_view text) { return Entry(kUntimed, date, text); }
    DiaryEntry &Anniversary(std::uint16_t date, std::uint16_t baseYear, std::uint8_t display, std::string_view text)
    {
        DiaryEntry &e = Entry(kAnniversary, date, text);
        e.AnniBaseYear = baseYear;
        e.AnniDisplay = display;
        return e;
    }
    // `shownFrom` is the date the to-do is listed from; priority 1..9, display 0..3.
    DiaryEntry &Todo(std::uint16_t shownFrom, std::uint16_t due, std::uint8_t list, int priority, int display,
                     std::string_view text)
    {
        DiaryEntry &e = Entry(kTodo, shownFrom, text);
        e.DueDate = due;
        e.TodoListIndex = list;
        e.TodoPriority = static_cast<std::uint8_t>((display << 4) | (priority - 1));
        return e;
    }
    // A record the diary keeps whole; such records carry no RecordIndex.
    void Raw(std::uint8_t type, std::string data)
    {
        DiaryEntry &e = Next();
        e.ItemType = type;
        e.MemoText = std::move(data);
    }
    std::vector<DiaryEntry> Finish()
    {
        Next();
        return {entries_.begin(), entries_.end()};
    }

private:
    DiaryEntry &Next()
    {
        DiaryEntry &e = entries_.emplace_back();
        e.AlarmArmed = 1;
        return e;
    }
    // A deque, so the reference a call hands out stays valid while later records are added.
    std::deque<DiaryEntry> entries_;
};

// The eight sound bytes: a code, or a name, padded with zero bytes.
std::string Sound(std::string_view codeOrName)
{
    std::string sound(codeOrName.substr(0, 8));
    sound.resize(8, '\0');
    return sound;
}
const std::string kRings = Sound("\x01");
const std::string kChimes = Sound("\x02");
const std::string kSilent = Sound("\x10");

void SetAlarm(DiaryEntry &e, int daysBefore, std::uint16_t alarmMinutes, const std::string &sound)
{
    e.ItemFlags = static_cast<std::uint8_t>(e.ItemFlags & ~(1U << kFlagNoAlarm));
    e.AlarmOffset = static_cast<std::uint16_t>(daysBefore * 1440 + (1439 - alarmMinutes));
    e.AlarmSound = sound;
}

void SetMemo(DiaryEntry &e, std::string memo)
{
    e.ItemFlags = static_cast<std::uint8_t>(e.ItemFlags & ~(1U << kFlagNoMemo));
    e.MemoText = std::move(memo);
}

void SetSymbol(DiaryEntry &e, char symbol)
{
    e.ItemFlags = static_cast<std::uint8_t>(e.ItemFlags | (1U << kFlagSymbol));
    e.Symbol = static_cast<std::uint8_t>(symbol);
}

void CrossOut(DiaryEntry &e) { e.ItemFlags = static_cast<std::uint8_t>(e.ItemFlags & ~(1U << kFlagActive)); }

void SetRepeat(DiaryEntry &e, RepeatKindCode kind, int every, std::uint16_t end, std::string rules = {})
{
    e.ItemFlags = static_cast<std::uint8_t>(e.ItemFlags & ~(1U << kFlagNoRepeat));
    e.RepeatInfo.RepeatKind = kind;
    e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(every - 1);
    e.RepeatInfo.RepeatEnd = end;
    e.RepeatInfo.RepeatEntryType = e.ItemType;
    e.RepeatInfo.RepeatDays = std::move(rules);
}

// Weekday masks, bit 0 Monday.
constexpr std::uint8_t kMon = 1, kTue = 2, kWed = 4, kThu = 8, kFri = 16, kSat = 32, kSun = 64;

std::string MonthDaysMask(std::initializer_list<int> days)
{
    std::uint32_t mask = 0;
    for (int d : days)
        mask |= 1U << (d - 1);
    std::string rules;
    for (int i = 0; i < 4; ++i)
        rules += static_cast<char>((mask >> (8 * i)) & 0xFF);
    return rules;
}

// A to-do list name record: unused byte, list number, the name padded to 21 characters.
std::string ListName(std::uint8_t list, std::string name)
{
    name.resize(21, ' ');
    return std::string(1, '\0') + static_cast<char>(list) + name;
}

// The preferences record: a sub-record the diary does not read, then the defaults sub-record.
std::string Preferences()
{
    std::string defaults(kDefaultsSubRecordSize, '\0');
    auto put16 = [&defaults](std::size_t at, std::uint16_t value) {
        defaults[at] = static_cast<char>(value & 0xFF);
        defaults[at + 1] = static_cast<char>(value >> 8);
    };
    put16(2, Minutes(9, 0));  // start time
    put16(4, Minutes(1, 0));  // duration
    defaults[7] = '#';        // symbol
    defaults[8] = 1;          // alarm on
    defaults[9] = '1';        // days before, as a digit
    put16(10, Minutes(10, 0)); // alarm time
    defaults.replace(13, 8, kChimes);
    defaults[36] = 1; // bold

    std::string data;
    AppendWord(data, 1, 4);
    data += "\x00\x01\x02\x03"sv;
    AppendWord(data, kDefaultsSubRecord, defaults.size());
    data += defaults;
    return data;
}

// The memo's own layout: a 14-character header whose third character is the size of the
// emphasis table, the lines separated by NUL, then 6-character runs (length, 4-letter code).
// The runs are counted from the second character of the text, so the first run is one short.
struct MemoRun {
    std::string_view Text;
    std::string_view Code; // "    " plain, "BTBB" bold, "BTII" italic, "BTUU" underlined
};

std::string Memo(std::initializer_list<MemoRun> runs)
{
    std::string body;
    std::string table;
    for (const MemoRun &run : runs) {
        const std::size_t length = body.empty() ? run.Text.size() - 1 : run.Text.size();
        body += run.Text;
        AppendU16(table, static_cast<std::uint16_t>(length));
        table += run.Code;
    }
    std::string header(14, '\0');
    header[2] = static_cast<char>(table.size());
    return header + body + table;
}

std::string EmphasisedMemo()
{
    return Memo({
        {"Week 52\0"sv, "    "},
        {"Shopping for the week"sv, "BTBB"},
        {"\0milk, bread, "sv, "    "},
        {"organic"sv, "BTII"},
        {" eggs\0"sv, "    "},
        {"do not forget"sv, "BTUU"},
        {": coffee for Zo\xEB"sv, "    "},
    });
}

} // namespace

std::vector<DiaryEntry> SampleEntries()
{
    SampleBuilder b;

    b.Raw(kTodoListNameRecord, ListName(0, "Home"));
    b.Raw(kTodoListNameRecord, ListName(1, "Work"));
    b.Raw(kTodoListCountRecord, std::string("\x00\x01"sv));
    b.Raw(kPreferencesRecord, Preferences());

    // Timed entries.
    SetAlarm(b.Timed(Day(2027, 1, 12), Minutes(14, 30), 45, "Dentist appointment"), 1, Minutes(9, 0), kRings);

    DiaryEntry &meeting = b.Timed(Day(2026, 12, 28), Minutes(10, 0), 60, "Team meeting");
    // Mondays and Fridays of every second week, the weeks counted from Sunday (6).
    const char weekly[] = {kMon | kFri, 6};
    SetRepeat(meeting, kWeekly, 2, Day(2027, 6, 30), std::string(weekly, 2));
    meeting.RepeatInfo.Exceptions = {Day(2027, 1, 11), Day(2027, 1, 15), Day(2027, 2, 8)};
    SetAlarm(meeting, 0, Minutes(9, 45), kChimes);

    DiaryEntry &yoga = b.Timed(Day(2027, 1, 2), Minutes(18, 0), 90, "Yoga class");
    SetRepeat(yoga, kDaily, 3, Day(2027, 3, 31));
    SetAlarm(yoga, 0, Minutes(17, 30), kSilent);

    SetSymbol(b.Timed(Day(2026, 12, 27), Minutes(15, 0), 60, "Caf\xE9 with Zo\xEB"), 'C');

    CrossOut(b.Timed(Day(2026, 12, 30), Minutes(16, 0), 30, "Piano lesson (cancelled)"));

    DiaryEntry &dinner = b.Timed(Day(2026, 12, 24), Minutes(19, 0), 180, "Christmas Eve dinner");
    dinner.TextStyle = 1U << kStyleUnderline;
    SetMemo(dinner, Memo({{"Bring wine\0"sv, "    "}, {"Dessert"sv, "BTBB"}, {": cr\xE8me br\xFBl\xE9" "e"sv, "    "}}));

    DiaryEntry &party = b.Timed(Day(2026, 12, 31), Minutes(21, 0), 240, "New Year's party");
    party.TextStyle = 1U << kStyleItalic;
    SetSymbol(party, '*');

    SetAlarm(b.Timed(Day(2027, 2, 14), Minutes(6, 15), 105, "Flight to Z\xFCrich \x96 gate B12"), 0, Minutes(5, 0),
             kRings);

    b.Raw(7, std::string("\x00\x01\x02\xA5\xFF\x10"sv));

    // Untimed entries.
    SetRepeat(b.Untimed(Day(2027, 1, 1), "Pay rent"), kMonthlyByDate, 2, Day(2027, 12, 31), MonthDaysMask({1, 15}));

    DiaryEntry &shifts = b.Untimed(Day(2027, 1, 4), "Volunteer shifts");
    shifts.SlotTime = Minutes(12, 0);
    // The 1st Monday, 2nd Tuesday, 3rd Wednesday, 4th Thursday, and the last Saturday and Sunday.
    const char byDay[] = {kMon, kTue, kWed, kThu, kSat | kSun};
    SetRepeat(shifts, kMonthlyByDay, 2, Day(2027, 10, 31), std::string(byDay, 5));

    DiaryEntry &bins = b.Untimed(Day(2026, 12, 29), "Bin collection");
    bins.SlotTime = Minutes(7, 0);
    SetSymbol(bins, 'B');

    DiaryEntry &groceries = b.Untimed(Day(2026, 12, 24), "Grocery list (\xA3 40 budget)");
    groceries.TextStyle = 1U << kStyleBold;
    SetMemo(groceries, EmphasisedMemo());

    SetAlarm(b.Untimed(Day(2027, 1, 5), "\xDC" "berraschung f\xFCr J\xFCrgen"), 2, Minutes(8, 30),
             Sound("SYS$AL01"));

    b.Untimed(Day(2027, 1, 1), "Holiday \x97 office closed");

    DiaryEntry &sale = b.Untimed(Day(2027, 1, 9), "Winter sale: \x80" "30 off");
    sale.SlotTime = Minutes(9, 0);
    sale.TextStyle = (1U << kStyleBold) | (1U << kStyleItalic);

    SetRepeat(b.Untimed(Day(2027, 4, 30), "Tax return due"), kYearly, 2, Day(2035, 4, 30));

    // Anniversaries, one for each way of showing the years.
    b.Anniversary(Day(2026, 2, 3), 0, 0, "Kat's name day");
    b.Anniversary(Day(1989, 9, 1), 1989, 1, "Company founded");
    SetSymbol(b.Anniversary(Day(1970, 3, 14), 1941, 2, "Grandma's birthday"), 'G');
    SetAlarm(b.Anniversary(Day(1998, 6, 20), 1998, 3, "Wedding anniversary"), 7, Minutes(12, 0), kChimes);

    // To-dos in the lists "Home" (0) and "Work" (1).
    b.Todo(Day(2026, 12, 20), Day(2026, 12, 24), 0, 1, 0, "Buy pr\xE9sents");
    b.Todo(Day(2027, 1, 8), Day(2027, 1, 15), 0, 5, 2, "Fix the bike");
    SetAlarm(b.Todo(Day(2027, 3, 1), Day(2027, 3, 31), 1, 2, 1, "Quarterly report"), 3, Minutes(8, 0), kRings);
    b.Todo(kNoDate, kNoDate, 1, 9, 3, "Read the manual");
    CrossOut(b.Todo(Day(2026, 11, 20), Day(2026, 11, 30), 1, 3, 0, "Renew passport"));
    SetMemo(b.Todo(Day(2027, 1, 10), Day(2027, 2, 1), 0, 4, 0, "Plan the garden"),
            Memo({{"Tomatoes\0"sv, "    "}, {"Basil"sv, "BTII"}, {"\0Sunflowers"sv, "    "}}));

    return b.Finish();
}

} // namespace tessaryn::examples
