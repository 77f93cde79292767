#pragma once
// The byte layout of a diary file: a 32-byte header, then typed, length-prefixed records.
// Every multi-byte number is little-endian. A record is a 16-bit word (type in bits 12..15,
// data length in bits 0..11) followed by its data.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaryn {

inline constexpr std::string_view kDiaryMagic = "IvarelFileType";
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kMaxRecordData = 4095;
// The to-do list name table holds lists 0..99.
inline constexpr int kTodoListSlots = 100;

enum RecordTypeCode : std::uint8_t {
    kTodoListNameRecord = 9,
    kTodoListCountRecord = 11,
    kPreferencesRecord = 13,
};
// The sub-record of the preferences record that carries the entry defaults, and its least size.
inline constexpr int kDefaultsSubRecord = 5;
inline constexpr std::size_t kDefaultsSubRecordSize = 37;

// Bytes of an entry's data before its text length: date, time, flags, symbol, the fields of
// its type (timed 2, anniversary 3, to-do 8) and the style. The flags are at offset 4.
constexpr std::size_t EntryBytesBeforeText(std::uint8_t itemType)
{
    switch (itemType) {
    case 1: return 9;
    case 3: return 10;
    case 4: return 15;
    default: return 7;
    }
}
inline constexpr std::size_t kEntryFlagsOffset = 4;
// The alarm's fields after the text: its offset, the sound's length byte and 8 sound bytes.
inline constexpr std::size_t kAlarmFieldBytes = 11;

// Number of rule bytes a repeat record carries for a kind (low 3 bits of RepeatKind).
constexpr std::size_t RuleByteCount(std::uint8_t repeatKind)
{
    switch (repeatKind & 7) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 5;
    default: return 0;
    }
}

} // namespace tessaryn
