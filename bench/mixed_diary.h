#pragma once
// A diary of mixed entries in which most repeat, as a diary kept for years is: the engine's
// benchmarks and the year planner's list their views from it. The same count always gives the
// same diary.

#include "data/diary_types.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tessaryn::bench {

// The "today" the diary's dates are laid out around: Thursday 24 December 2026.
inline constexpr int kMixedDiaryToday = 20811;

// An entry of `type` repeating by rule `kind` from day `start`, with random rule days, time,
// symbol (a third show it in the year planner), alarm (a third) and a few disabled dates.
DiaryEntry RepeatingEntry(std::mt19937 &rng, int kind, int start, std::uint8_t type);

// `count` entries of every type over the ten years before today, four in five repeating:
// weekly rules most often, then monthly and yearly ones; daily repeats mostly end after a week
// or two, and half of all rules end within two years. RecordIndex set, one trailing empty slot.
std::vector<DiaryEntry> MixedStore(int count);

// The five rules of a long-kept diary in equal shares: every 3 days, weekly on Monday and
// Friday, monthly on the 17th, monthly on the last Friday, yearly; first dates 1990..2025, no
// end. Timed and untimed alternate; a third show a symbol in the year planner; a few disabled
// dates each. RecordIndex set, one trailing empty slot.
std::vector<DiaryEntry> RuleMixStore(int count);

// The same rules and dates with richer records, as a diary typed by hand has them: texts of 18
// characters, two in three with an alarm (timed and untimed still alternate).
std::vector<DiaryEntry> RichRuleMixStore(int count);

} // namespace tessaryn::bench
