#pragma once
// Between the diary's texts (Windows-1252 bytes, as the store keeps them) and Qt's strings.

#include <QString>

#include <string>

namespace tessaryn::platform {

// The text of Windows-1252 bytes.
QString FromAnsi(const std::string &ansi);
// Windows-1252 bytes of `text`; a character the code page cannot hold becomes "?".
std::string ToAnsi(const QString &text);

} // namespace tessaryn::platform
