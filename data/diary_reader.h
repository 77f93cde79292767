#pragma once
// Parsing a diary file image into records. The reader trusts nothing in the bytes: every
// length is checked against what is there, and a record is never read past its own end.

#include "data/diary_store.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaryn {

enum class ParseStatus {
    Ok,
    WrongMagic,  // the first 14 bytes are not "IvarelFileType" (or the file is shorter)
    ShortHeader, // the magic is there but the 32-byte header is cut short
    TooLarge,    // 2 GB or more, or more records than a diary can hold (EntryTable::kMaxRecords)
};

// Everything a file contributes to the store.
struct ParsedDiary {
    EntryTable Entries;        // read from the image as they are asked for
    RepeatTable RepeatRecords;
    std::vector<std::string> TodoListNames;
    EntryDefaults Defaults;
    bool DefaultsLoaded = false;
};

struct ParseResult {
    ParseStatus Status = ParseStatus::Ok;
    ParsedDiary Diary; // meaningful only when Status is Ok
};

// Reads a whole file image. Records cut short by the end of the image, or shorter than their
// fields, read 0xFF for each missing byte, and their texts end where the record ends; a record
// whose length runs past the end is the last one. Repeat records are attached to their entries
// by owner offset (the latest in the file wins), AlarmArmed is 1 on every record, and the
// defaults come from the last preferences record when it carries them.
// The records stay in the image, which the parsed diary keeps (its texts translated in
// place), and are decoded when first asked for, so a loaded diary costs its file's size and
// a few bytes a record.
ParseResult ParseDiary(std::vector<std::uint8_t> &&image);
// The same for bytes the caller keeps: they are copied first.
ParseResult ParseDiary(std::span<const std::uint8_t> bytes);

// Replaces the store's records, repeat records, to-do list names and defaults with a parsed
// file's.
void InstallDiary(DiaryStore &store, ParsedDiary &&diary);

} // namespace tessaryn
