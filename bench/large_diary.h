#pragma once
// A large, realistic diary for the benchmarks: entries of all four kinds, many repeating with
// disabled dates, many with alarms and memos of a few hundred bytes, plus the to-do list and
// preferences records a real file carries. The same seed always gives the same diary.

#include "data/diary_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaryn::bench {

inline constexpr std::size_t kLargeDiaryEntries = 60000;
inline constexpr std::uint32_t kLargeDiarySeed = 19970519;

// The records of the store, in the shape loading gives them (RecordIndex set, one trailing
// empty slot). With the defaults the written file is about 10 MB.
std::vector<DiaryEntry> MakeLargeDiaryEntries(std::size_t entries = kLargeDiaryEntries,
                                              std::uint32_t seed = kLargeDiarySeed);

// The file image of MakeLargeDiaryEntries(entries, seed).
std::vector<std::uint8_t> MakeLargeDiaryImage(std::size_t entries = kLargeDiaryEntries,
                                              std::uint32_t seed = kLargeDiarySeed);

} // namespace tessaryn::bench
