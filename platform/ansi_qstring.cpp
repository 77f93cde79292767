#include "platform/ansi_qstring.h"

#include "data/ansi_text.h"

namespace tessaryn::platform {

QString FromAnsi(const std::string &ansi)
{
    // Windows-1252 differs from Latin-1 only in 0x80..0x9F; a text without those bytes, nearly
    // every one, is read as Latin-1 at once.
    for (char c : ansi)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F)
            return QString::fromStdString(AnsiToUtf8(ansi));
    return QString::fromLatin1(ansi.data(), static_cast<qsizetype>(ansi.size()));
}

std::string ToAnsi(const QString &text) { return Utf8ToAnsi(text.toStdString()); }

} // namespace tessaryn::platform
