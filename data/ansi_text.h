#pragma once
// Conversion between the diary's Windows-1252 bytes and UTF-8, for the windows and the tool.
// The five bytes Windows-1252 leaves undefined map to the control characters of the same value,
// so the conversion is reversible for every byte.

#include <string>
#include <string_view>

namespace tessaryn {

std::string AnsiToUtf8(std::string_view ansi);
// Characters Windows-1252 cannot hold become '?'; malformed UTF-8 bytes become '?' too.
std::string Utf8ToAnsi(std::string_view utf8);

// Whether `c` (a character, or a Windows-1252 byte) is a control character that no text the
// diary takes in keeps: every one below the space but the tab and the line ends (CR, LF), and
// DEL. Nothing would draw them but as boxes, and a calendar file cannot carry them.
constexpr bool IsDroppedControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

} // namespace tessaryn
