#pragma once
// Bit helpers for the flag bytes of a diary record. n is 0..7; other values test false
// and change nothing.

#include <cstdint>

namespace tessaryn {

constexpr bool TestBit(std::uint8_t value, int n) { return n >= 0 && n < 8 && ((value >> n) & 1U) != 0; }
constexpr std::uint8_t SetBit(std::uint8_t value, int n)
{
    return n >= 0 && n < 8 ? static_cast<std::uint8_t>(value | (1U << n)) : value;
}
constexpr std::uint8_t ClearBit(std::uint8_t value, int n)
{
    return n >= 0 && n < 8 ? static_cast<std::uint8_t>(value & ~(1U << n)) : value;
}

} // namespace tessaryn
