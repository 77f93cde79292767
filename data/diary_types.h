#pragma once
// The diary record as held in memory, its repeat block, and the object hung on every list
// line of every view. Texts are bytes in the Windows ANSI code page (Windows-1252); the file's
// own code page is translated on reading and writing.

#include "data/arena_vector.h"
#include "data/inline_bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn {

// Day numbers count days since 1 January 1970; this value means "no date" or "for ever".
inline constexpr std::uint16_t kNoDate = 0xFFFF;
// Times of day count minutes after midnight; this value means "no time slot".
inline constexpr std::uint16_t kNoSlot = 0xFFFF;
// The one-byte count of disabled dates limits one entry to this many.
inline constexpr std::size_t kMaxExceptions = 255;

enum ItemTypeCode : std::uint8_t {
    kEmptySlot = 0,
    kTimed = 1,
    kUntimed = 2,
    kAnniversary = 3,
    kTodo = 4,
    kRepeatRecord = 5,
};

// The four kinds of diary entry, as the editor offers them and a view asks for a new one.
enum class EntryKind : std::uint8_t { Timed, Untimed, Anniversary, Todo };

// The ItemType byte of an entry of `kind`.
constexpr std::uint8_t ItemTypeOf(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Timed: return kTimed;
    case EntryKind::Untimed: return kUntimed;
    case EntryKind::Anniversary: return kAnniversary;
    case EntryKind::Todo: return kTodo;
    }
    return kUntimed;
}

// The kind of a record's ItemType byte; nothing for a record that is no entry.
constexpr std::optional<EntryKind> EntryKindOf(std::uint8_t itemType)
{
    switch (itemType) {
    case kTimed: return EntryKind::Timed;
    case kUntimed: return EntryKind::Untimed;
    case kAnniversary: return EntryKind::Anniversary;
    case kTodo: return EntryKind::Todo;
    default: return std::nullopt;
    }
}

// ItemFlags bits; bits 0, 3 and 4 read the inverted way (set = the thing is absent).
enum ItemFlagBit : int {
    kFlagNoRepeat = 0,
    kFlagActive = 1,
    kFlagSymbol = 2,
    kFlagNoAlarm = 3,
    kFlagNoMemo = 4,
};

enum RepeatKindCode : std::uint8_t {
    kDaily = 0,
    kWeekly = 1,
    kMonthlyByDate = 2,
    kMonthlyByDay = 3,
    kYearly = 4,
};

// TextStyle bits.
enum TextStyleBit : int { kStyleBold = 0, kStyleUnderline = 1, kStyleItalic = 5 };

// Alarm sound codes held in the first byte of a coded sound.
inline constexpr std::uint8_t kSoundRings = 1;
inline constexpr std::uint8_t kSoundChimes = 2;
inline constexpr std::uint8_t kSoundSilent = 16;

struct RepeatBlock {
    std::uint8_t RepeatKind = 0;      // low 3 bits the kind, higher bits kept as read
    std::uint8_t RepeatInterval = 0;  // interval - 1
    std::uint16_t RepeatEnd = 0;      // last date; kNoDate = for ever
    std::uint8_t RepeatEntryType = 0; // type byte of the file's repeat record
    InlineBytes<5> RepeatDays;        // rule bytes, at most 5
    std::uint32_t RepeatOwner = 0;    // as loaded: FilePos of the owning entry
    // Disabled dates. The list is used as a set everywhere but in the occurrence dialog.
    ArenaVector<std::uint16_t> Exceptions;

    std::size_t ExceptionCount() const { return Exceptions.size(); }
    int Kind() const { return RepeatKind & 7; }

    bool operator==(const RepeatBlock &) const = default;
};

// 112 bytes. What the day walk reads of every record (type, flags, date, the rule and the
// text's length) comes first; a loaded record borrows its texts and disabled dates from the
// loaded diary (the file image it was read from).
struct DiaryEntry {
    std::uint8_t ItemType = 0;
    std::uint8_t ItemFlags = 0;
    std::uint8_t Symbol = 0;
    std::uint8_t TextStyle = 0;
    std::uint16_t ItemDate = 0;
    std::uint16_t SlotTime = 0;
    std::uint16_t StartTime = 0;
    std::uint16_t Duration = 0;
    std::uint16_t DueDate = 0;
    std::uint8_t TodoListIndex = 0;
    std::uint8_t TodoPriority = 0; // low nibble priority - 1, high nibble due-date display mode
    RepeatBlock RepeatInfo;
    ArenaText ItemText;    // at most 255 characters
    std::uint32_t FilePos = 0;
    std::uint32_t TodoExtra = 0;
    std::uint32_t RecordIndex = 0;
    std::uint16_t AnniBaseYear = 0;
    std::uint8_t AnniDisplay = 0;
    std::uint8_t AlarmArmed = 0;
    std::uint16_t AlarmOffset = 0;
    InlineBytes<8> AlarmSound; // 8 bytes once loaded or set by the editor
    ArenaText MemoText;    // entries: the memo; types 6..14: the whole record data

    bool IsEntry() const { return ItemType >= kTimed && ItemType <= kTodo; }
    bool Repeats() const { return IsEntry() && (ItemFlags & 1U) == 0; }
    bool IsActive() const { return (ItemFlags & 2U) != 0; }
    bool HasAlarm() const { return (ItemFlags & 8U) == 0; }
    bool HasMemo() const { return (ItemFlags & 16U) == 0; }
    bool HasSymbol() const { return (ItemFlags & 4U) != 0; }

    bool operator==(const DiaryEntry &) const = default;
};

// The pictures a list line can show; the windows turn each into an image of their own.
enum class IconId : std::uint8_t {
    Clear,
    Bell,
    Candle,
    Chevron,
    Crossed,
    Memo,
    Priority1,
    Priority2,
    Priority3,
    Priority4,
    Priority5,
    Priority6,
    Priority7,
    Priority8,
    Priority9,
};

// Priority 1..9 to its icon; anything else gives Priority1..9 clamped.
IconId PriorityIcon(int priority);

// The object attached to every line of every view's list. The line holds its own text, and
// the entry's text is the record's at EntryIndex, so the item keeps no third copy of it.
struct DayItem {
    std::int32_t EntryIndex = 0;
    std::uint8_t EntryType = 0;
    std::string LineNote;
    std::uint8_t LineFlags = 0;
    std::uint8_t LineStyle = 0;
    IconId AlarmImage = IconId::Clear;
    IconId RepeatImage = IconId::Clear;
    IconId TypeImage = IconId::Clear;
    IconId MemoImage = IconId::Clear;

    bool operator==(const DayItem &) const = default;
};

// What a list orders a record's line by: its type, its start time (timed entries) and its
// text, a view into the store.
struct RecordLineFields {
    std::uint8_t ItemType = 0;
    std::uint16_t StartTime = 0;
    std::string_view ItemText;
};

// The values a new entry starts with in the editor. Held as values; the editor formats the
// times through MinutesToText.
struct EntryDefaults {
    std::uint16_t StartTime = 8 * 60;
    std::uint16_t Duration = 2;
    char Symbol = 'X';
    bool AlarmOn = false;
    std::uint8_t DaysBefore = 0;
    std::uint16_t AlarmTime = 11 * 60;
    std::string Sound = std::string("\x01\x00", 2);
    std::uint8_t Style = 0;

    bool operator==(const EntryDefaults &) const = default;
};

} // namespace tessaryn
