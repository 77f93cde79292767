#include "data/minutes_text.h"

namespace tessaryn {

std::string MinutesToText(std::uint16_t value, const LocaleFormat &locale)
{
    if (value >= 32767) {
        const int number = (value & 0x7FFF) + 1;
        return number < 10 ? std::string(1, ' ') + std::to_string(number) : std::to_string(number);
    }
    const int hours = value / 60;
    return locale.ShortTime(hours, value - 60 * hours);
}

} // namespace tessaryn
