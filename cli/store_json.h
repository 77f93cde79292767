#pragma once
// The open diary as JSON, for the tool's dump. Every field keeps its diary name and raw value;
// beside it stand decoded companions (ISO dates, hh:mm times, named bits and kinds), so a reader
// never has to know the layout to check a value. Texts are converted to UTF-8.

#include "data/diary_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace tessaryn::cli {

// Keys stay in the order of the diary's own fields.
using Json = nlohmann::ordered_json;

// {"Entries", "RepeatRecords", "TodoListNames", "Defaults", "DefaultsLoaded"}.
Json StoreToJson(const DiaryStore &store);
// Writes StoreToJson(store) indented by two, exactly as its dump(2) reads, one record at a time,
// so a large diary never stands in memory as JSON whole.
void WriteStoreJson(const DiaryStore &store, std::ostream &out);
// One record of Entries; every record has the same keys, whatever its type. For records of
// types 6..14 MemoText is their data in hex.
Json RecordToJson(const DiaryEntry &record);
Json RepeatToJson(const RepeatBlock &repeat);
Json DefaultsToJson(const EntryDefaults &defaults);

// "1997-05-19" for day 10000; kNoDate gives null.
Json DateText(std::uint16_t dayNumber);
// Upper-case hex pairs separated by single spaces; "" for no bytes.
std::string HexBytes(std::string_view bytes);
// "Rings", "Chimes" or "silent" for the three coded sounds, else the name up to its first NUL.
std::string SoundName(std::string_view sound);

} // namespace tessaryn::cli
