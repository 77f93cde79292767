#include "bench/large_diary.h"

#include "data/diary_format.h"
#include "data/diary_writer.h"

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaryn::bench {

namespace {

// Plain modulo on the raw engine output rather than the standard distributions, whose
// results differ between standard libraries: the diary must be the same everywhere.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }
    std::uint16_t Between(std::uint32_t low, std::uint32_t high)
    {
        return static_cast<std::uint16_t>(low + Below(high - low + 1));
    }

    // Words up to about `length` bytes; now and then a Windows-1252 letter above 0x7F so
    // the character translation does real work.
    std::string Words(std::size_t length, bool lineBreaks)
    {
        static constexpr std::array<std::string_view, 24> kWords{
            "meeting", "with",   "the",   "dentist", "call",  "Anna",   "about", "report",
            "lunch",   "garden", "train", "to",      "Bern",  "pay",    "rent",  "birthday",
            "caf\xE9", "r\xE9sum\xE9", "M\xFCller", "na\xEFve", "project", "review", "school", "football"};
        std::string text;
        while (text.size() < length) {
            if (!text.empty())
                text += lineBreaks && Chance(8) ? "\r\n" : " ";
            text += kWords[Below(kWords.size())];
        }
        text.resize(length);
        return text;
    }

private:
    std::mt19937 rng_;
};

constexpr std::uint16_t kFirstDay = 9000;  // August 1994
constexpr std::uint16_t kLastDay = 20500;  // February 2026

void AddAlarm(Generator &g, DiaryEntry &e)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoAlarm));
    const std::uint16_t daysBefore = g.Between(0, 3);
    const std::uint16_t time = g.Between(0, 1439);
    e.AlarmOffset = static_cast<std::uint16_t>((daysBefore + 1) * 1439 - time);
    e.AlarmSound = g.Chance(50) ? std::string("SYS$AL0") + static_cast<char>('1' + g.Below(9))
                                : std::string(1, static_cast<char>(g.Chance(50) ? kSoundRings : kSoundChimes));
    e.AlarmSound.resize(8, '\0');
}

void AddRepeat(Generator &g, DiaryEntry &e, std::uint8_t kind)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    RepeatBlock &r = e.RepeatInfo;
    r.RepeatKind = kind;
    r.RepeatInterval = static_cast<std::uint8_t>(g.Chance(70) ? 0 : g.Below(4));
    r.RepeatEnd = g.Chance(40) ? kNoDate : static_cast<std::uint16_t>(e.ItemDate + g.Between(30, 3000));
    r.RepeatEntryType = e.ItemType;
    switch (r.Kind()) {
    case kWeekly:
        r.RepeatDays = {static_cast<char>(1 + g.Below(127)), 0};
        break;
    case kMonthlyByDate:
        r.RepeatDays.assign(4, '\0');
        r.RepeatDays[g.Below(4)] = static_cast<char>(1U << g.Below(8));
        break;
    case kMonthlyByDay:
        r.RepeatDays.assign(5, '\0');
        r.RepeatDays[g.Below(5)] = static_cast<char>(1U << g.Below(7));
        break;
    default:
        break;
    }
    if (g.Chance(60)) {
        r.Exceptions.resize(g.Between(1, 40));
        for (auto &date : r.Exceptions)
            date = static_cast<std::uint16_t>(e.ItemDate + g.Between(1, 2000));
    }
}

DiaryEntry MakeEntry(Generator &g)
{
    DiaryEntry e;
    const std::uint32_t kind = g.Below(100);
    e.ItemType = kind < 45 ? kTimed : kind < 70 ? kUntimed : kind < 82 ? kAnniversary : kTodo;
    e.ItemDate = g.Between(kFirstDay, kLastDay);
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagNoAlarm) | (1U << kFlagNoMemo);
    if (g.Chance(95))
        e.ItemFlags |= 1U << kFlagActive;
    if (g.Chance(10)) {
        e.ItemFlags |= 1U << kFlagSymbol;
        e.Symbol = static_cast<std::uint8_t>('A' + g.Below(26));
    } else {
        e.Symbol = 'X';
    }
    e.TextStyle = g.Chance(20) ? static_cast<std::uint8_t>(1U << kStyleBold) : 0;
    e.ItemText = g.Words(g.Between(8, 60), false);

    switch (e.ItemType) {
    case kTimed:
        e.StartTime = static_cast<std::uint16_t>(g.Between(6 * 4, 21 * 4) * 15);
        e.Duration = static_cast<std::uint16_t>(g.Between(1, 16) * 15);
        break;
    case kAnniversary:
        e.SlotTime = kNoSlot;
        e.AnniBaseYear = g.Between(1920, 2020);
        e.AnniDisplay = static_cast<std::uint8_t>(g.Below(4));
        break;
    case kTodo:
        e.SlotTime = kNoSlot;
        e.DueDate = g.Chance(30) ? kNoDate : static_cast<std::uint16_t>(e.ItemDate + g.Between(0, 60));
        e.TodoListIndex = static_cast<std::uint8_t>(g.Below(3));
        e.TodoPriority = static_cast<std::uint8_t>(g.Below(9) | (g.Below(4) << 4));
        break;
    default:
        e.SlotTime = g.Chance(50) ? kNoSlot : static_cast<std::uint16_t>(g.Between(6, 21) * 60);
        break;
    }

    // Anniversaries repeat yearly by nature; the other kinds now and then.
    if (e.ItemType == kAnniversary)
        AddRepeat(g, e, kYearly);
    else if (g.Chance(30))
        AddRepeat(g, e, static_cast<std::uint8_t>(g.Below(5)));
    if (g.Chance(35))
        AddAlarm(g, e);
    if (g.Chance(40)) {
        e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
        e.MemoText = g.Words(g.Between(100, 400), true);
    }
    e.AlarmArmed = 1;
    return e;
}

DiaryEntry Raw(std::uint8_t type, std::string data)
{
    DiaryEntry e;
    e.ItemType = type;
    e.MemoText = std::move(data);
    e.AlarmArmed = 1;
    return e;
}

std::string ListName(int list, std::string name)
{
    name.resize(21, ' ');
    return std::string{'\0', static_cast<char>(list)} + name;
}

// A preferences record whose defaults sub-record sets 07:30, half an hour, alarm on.
std::string Preferences()
{
    std::string defaults(40, '\0');
    defaults[2] = static_cast<char>(450 % 256);
    defaults[3] = static_cast<char>(450 / 256);
    defaults[4] = 30;
    defaults[7] = 'X';
    defaults[8] = 1;
    defaults[9] = '0';
    defaults.replace(13, 8, "SYS$AL01");
    const auto word = static_cast<std::uint16_t>((kDefaultsSubRecord << 12) | defaults.size());
    return std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)} + defaults;
}

} // namespace

std::vector<DiaryEntry> MakeLargeDiaryEntries(std::size_t entries, std::uint32_t seed)
{
    Generator g(seed);
    std::vector<DiaryEntry> store;
    store.reserve(entries + 6);
    store.push_back(Raw(kTodoListNameRecord, ListName(0, "Home")));
    store.push_back(Raw(kTodoListNameRecord, ListName(1, "Work")));
    store.push_back(Raw(kTodoListNameRecord, ListName(2, "Club")));
    store.push_back(Raw(kTodoListCountRecord, std::string{'\0', '\2'}));
    store.push_back(Raw(kPreferencesRecord, Preferences()));
    for (std::size_t i = 0; i < entries; ++i) {
        DiaryEntry &e = store.emplace_back(MakeEntry(g));
        e.RecordIndex = static_cast<std::uint32_t>(store.size() - 1);
    }
    store.emplace_back().AlarmArmed = 1;
    return store;
}

std::vector<std::uint8_t> MakeLargeDiaryImage(std::size_t entries, std::uint32_t seed)
{
    BuildResult image = BuildDiaryImage(MakeLargeDiaryEntries(entries, seed));
    if (image.Error)
        throw std::runtime_error(DescribeBuildError(*image.Error));
    return std::move(image.Bytes);
}

} // namespace tessaryn::bench
