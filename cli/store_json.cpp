#include "cli/store_json.h"

#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/minutes_text.h"

#include <array>
#include <cstdio>

namespace tessaryn::cli {

namespace {

// A name from a table, or null for a value the table does not know.
template <std::size_t N>
Json NameOf(const std::array<const char *, N> &names, unsigned value)
{
    return value < N ? Json(names[value]) : Json(nullptr);
}

constexpr std::array<const char *, 5> kRepeatKindNames{"Daily", "Weekly", "Monthly by Date", "Monthly by Day",
                                                       "Yearly"};
constexpr std::array<const char *, 4> kAnniDisplayNames{"None", "Base Year", "Elapsed Years",
                                                        "Base & Elapsed Years"};
constexpr std::array<const char *, 4> kDueDisplayNames{"Automatic", "Date", "# of Days", "None"};

Json ItemTypeName(std::uint8_t type)
{
    switch (type) {
    case kEmptySlot: return "Empty";
    case kTimed: return "Timed";
    case kUntimed: return "Untimed";
    case kAnniversary: return "Anniversary";
    case kTodo: return "ToDo";
    case 9: return "To-do list name";
    case 11: return "To-do list count";
    case 13: return "Preferences";
    default: return "Other record";
    }
}

bool Bit(std::uint8_t value, int n) { return ((value >> n) & 1U) != 0; }

Json StyleBits(std::uint8_t style)
{
    return Json{{"bold", Bit(style, kStyleBold)},
                {"underline", Bit(style, kStyleUnderline)},
                {"italic", Bit(style, kStyleItalic)}};
}

// Decoded from the byte alone, so records that are not entries show what their zero byte says.
Json FlagBits(std::uint8_t flags)
{
    return Json{{"repeats", !Bit(flags, kFlagNoRepeat)},
                {"active", Bit(flags, kFlagActive)},
                {"symbol", Bit(flags, kFlagSymbol)},
                {"alarm", !Bit(flags, kFlagNoAlarm)},
                {"memo", !Bit(flags, kFlagNoMemo)}};
}

std::string CharText(char c) { return AnsiToUtf8(std::string_view(&c, 1)); }

std::string TimeText(std::uint16_t minutes) { return MinutesToText(minutes, EnglishLocale()); }

// A time slot of kNoSlot is no slot at all.
Json SlotText(std::uint16_t minutes) { return minutes == kNoSlot ? Json(nullptr) : Json(TimeText(minutes)); }

} // namespace

Json DateText(std::uint16_t dayNumber)
{
    if (dayNumber == kNoDate)
        return nullptr;
    const auto date = DayNumberToDate(dayNumber);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string HexBytes(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (!out.empty())
            out += ' ';
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

std::string SoundName(std::string_view sound)
{
    if (!sound.empty()) {
        switch (static_cast<std::uint8_t>(sound.front())) {
        case kSoundRings: return "Rings";
        case kSoundChimes: return "Chimes";
        case kSoundSilent: return "silent";
        default: break;
        }
    }
    return AnsiToUtf8(sound.substr(0, sound.find('\0')));
}

Json RepeatToJson(const RepeatBlock &repeat)
{
    Json exceptionTexts = Json::array();
    for (std::uint16_t day : repeat.Exceptions)
        exceptionTexts.push_back(DateText(day));
    return Json{
        {"RepeatKind", repeat.RepeatKind},
        {"RepeatKindName", NameOf(kRepeatKindNames, static_cast<unsigned>(repeat.Kind()))},
        {"RepeatInterval", repeat.RepeatInterval},
        {"Every", repeat.RepeatInterval + 1},
        {"RepeatEnd", repeat.RepeatEnd},
        {"RepeatEndText", DateText(repeat.RepeatEnd)},
        {"RepeatEntryType", repeat.RepeatEntryType},
        {"RepeatDays", HexBytes(repeat.RepeatDays)},
        {"RepeatOwner", repeat.RepeatOwner},
        {"Exceptions", repeat.Exceptions},
        {"ExceptionTexts", std::move(exceptionTexts)},
        {"ExceptionCount", repeat.ExceptionCount()},
    };
}

Json RecordToJson(const DiaryEntry &r)
{
    // The alarm is kept on one scale of 1440 minutes a day.
    const int alarmMinutes = 1439 - r.AlarmOffset % 1440;
    const bool isRaw = r.ItemType >= 6 && r.ItemType <= 14;
    return Json{
        {"ItemType", r.ItemType},
        {"ItemTypeName", ItemTypeName(r.ItemType)},
        {"FilePos", r.FilePos},
        {"SlotTime", r.SlotTime},
        {"SlotTimeText", SlotText(r.SlotTime)},
        {"AnniBaseYear", r.AnniBaseYear},
        {"AnniDisplay", r.AnniDisplay},
        {"AnniDisplayName", NameOf(kAnniDisplayNames, r.AnniDisplay)},
        {"ItemDate", r.ItemDate},
        {"ItemDateText", DateText(r.ItemDate)},
        {"DueDate", r.DueDate},
        {"DueDateText", DateText(r.DueDate)},
        {"TodoListIndex", r.TodoListIndex},
        {"TodoPriority", r.TodoPriority},
        {"Priority", (r.TodoPriority & 15) + 1},
        {"DueDisplayName", NameOf(kDueDisplayNames, r.TodoPriority >> 4U)},
        {"TodoExtra", r.TodoExtra},
        {"StartTime", r.StartTime},
        {"StartTimeText", TimeText(r.StartTime)},
        {"ItemFlags", r.ItemFlags},
        {"ItemFlagBits", FlagBits(r.ItemFlags)},
        {"Symbol", r.Symbol},
        {"SymbolText", CharText(static_cast<char>(r.Symbol))},
        {"Duration", r.Duration},
        {"DurationText", TimeText(r.Duration)},
        {"TextStyle", r.TextStyle},
        {"TextStyleBits", StyleBits(r.TextStyle)},
        {"ItemText", AnsiToUtf8(r.ItemText)},
        {"AlarmOffset", r.AlarmOffset},
        {"AlarmMinutes", alarmMinutes},
        {"AlarmTimeText", TimeText(static_cast<std::uint16_t>(alarmMinutes))},
        {"AlarmDaysBefore", r.AlarmOffset / 1440},
        {"AlarmSound", HexBytes(r.AlarmSound)},
        {"AlarmSoundName", SoundName(r.AlarmSound)},
        {"AlarmArmed", r.AlarmArmed},
        {"MemoText", isRaw ? HexBytes(r.MemoText) : AnsiToUtf8(r.MemoText)},
        {"RecordIndex", r.RecordIndex},
        {"RepeatInfo", RepeatToJson(r.RepeatInfo)},
    };
}

Json DefaultsToJson(const EntryDefaults &d)
{
    return Json{
        {"StartTime", d.StartTime},
        {"StartTimeText", TimeText(d.StartTime)},
        {"Duration", d.Duration},
        {"DurationText", TimeText(d.Duration)},
        {"Symbol", CharText(d.Symbol)},
        {"AlarmOn", d.AlarmOn},
        {"DaysBefore", d.DaysBefore},
        {"AlarmTime", d.AlarmTime},
        {"AlarmTimeText", TimeText(d.AlarmTime)},
        {"Sound", HexBytes(d.Sound)},
        {"SoundName", SoundName(d.Sound)},
        {"Style", d.Style},
        {"StyleBits", StyleBits(d.Style)},
    };
}

Json StoreToJson(const DiaryStore &store)
{
    Json entries = Json::array();
    for (const DiaryEntry &record : store.Entries)
        entries.push_back(RecordToJson(record));
    Json repeats = Json::array();
    for (const RepeatBlock &repeat : store.RepeatRecords)
        repeats.push_back(RepeatToJson(repeat));
    Json names = Json::array();
    for (const std::string &name : store.TodoListNames)
        names.push_back(AnsiToUtf8(name));
    return Json{
        {"Entries", std::move(entries)},
        {"RepeatRecords", std::move(repeats)},
        {"TodoListNames", std::move(names)},
        {"Defaults", DefaultsToJson(store.Defaults)},
        {"DefaultsLoaded", store.DefaultsLoaded},
    };
}

namespace {

// `value` dumped as it stands `depth` levels deep in an indented dump.
void WriteNested(std::ostream &out, const Json &value, int depth)
{
    const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    const std::string_view indent = std::string_view("                ").substr(0, static_cast<std::size_t>(2 * depth));
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
        out.write(indent.data(), static_cast<std::streamsize>(indent.size()));
        from = at + 1;
    }
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

template <typename Items, typename ToJson>
void WriteArray(std::ostream &out, const char *key, const Items &items, ToJson toJson, bool last = false)
{
    out << "  \"" << key << "\": ";
    if (items.empty()) {
        out << "[]";
    } else {
        out << "[\n";
        // A walk in order: the store's records are read one by one and none is kept.
        std::size_t left = items.size();
        for (const auto &item : items) {
            out << "    ";
            WriteNested(out, toJson(item), 2);
            out << (--left > 0 ? ",\n" : "\n");
        }
        out << "  ]";
    }
    out << (last ? "\n" : ",\n");
}

} // namespace

void WriteStoreJson(const DiaryStore &store, std::ostream &out)
{
    out << "{\n";
    WriteArray(out, "Entries", store.Entries, [](const DiaryEntry &r) { return RecordToJson(r); });
    WriteArray(out, "RepeatRecords", store.RepeatRecords, [](const RepeatBlock &r) { return RepeatToJson(r); });
    WriteArray(out, "TodoListNames", store.TodoListNames, [](const std::string &n) { return Json(AnsiToUtf8(n)); });
    out << "  \"Defaults\": ";
    WriteNested(out, DefaultsToJson(store.Defaults), 1);
    out << ",\n  \"DefaultsLoaded\": " << (store.DefaultsLoaded ? "true" : "false") << "\n}";
}

} // namespace tessaryn::cli
