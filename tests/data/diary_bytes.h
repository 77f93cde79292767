#pragma once
// Small helpers for building diary images byte by byte in tests.

#include "data/diary_format.h"
#include "data/diary_reader.h"
#include "data/diary_writer.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaryn::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Header()
{
    Bytes b{'I', 'v', 'a', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'T', 'y', 'p', 'e', '*', 0x00, 0x0F, 0x10, 0x20, 0x00};
    b.resize(32, 0);
    return b;
}

// Appends one record: the word for (type, data length) and the data.
inline void AddRecord(Bytes &file, std::uint8_t type, const Bytes &data)
{
    const auto word = static_cast<std::uint16_t>((type << 12) | (data.size() & 0x0FFF));
    file.push_back(static_cast<std::uint8_t>(word));
    file.push_back(static_cast<std::uint8_t>(word >> 8));
    file.insert(file.end(), data.begin(), data.end());
}

inline ParsedDiary ParseOk(const Bytes &file)
{
    ParseResult result = ParseDiary(file);
    if (result.Status != ParseStatus::Ok)
        throw std::runtime_error("diary refused");
    return std::move(result.Diary);
}

inline Bytes Build(const EntryTable &entries)
{
    BuildResult result = BuildDiaryImage(entries);
    if (result.Error)
        throw std::runtime_error("build refused");
    return result.Bytes;
}

// A plain active untimed entry, not repeating, without symbol, alarm or memo.
inline DiaryEntry Untimed(std::uint16_t date, std::string text)
{
    DiaryEntry e;
    e.ItemType = 2;
    e.ItemDate = date;
    e.SlotTime = 0xFFFF;
    e.ItemFlags = 0x1B;
    e.Symbol = 'X';
    e.ItemText = std::move(text);
    return e;
}

} // namespace tessaryn::test
