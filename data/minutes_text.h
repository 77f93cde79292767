#pragma once
// The shared time formatter for every time shown in lists, the editor and the alarm dialog.

#include "data/locale_format.h"

#include <cstdint>
#include <string>

namespace tessaryn {

// 32767 and above: (value AND 0x7FFF) + 1 in decimal, a single digit after one space.
// Otherwise the time of day value div 60 : value mod 60 in the locale's short time format.
// Values 1440..32766 are not times of day; they give the hours past 23 as the locale prints them.
std::string MinutesToText(std::uint16_t value, const LocaleFormat &locale = EnglishLocale());

} // namespace tessaryn
