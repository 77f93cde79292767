#include "platform/window_title.h"

namespace tessaryn::platform {

QString TitleWithModifiedMark(const QString &caption)
{
    // Qt shows "[*][*]" as a "[*]" of the text and takes a lone "[*]" as the mark's place.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title + QStringLiteral("[*]");
}

} // namespace tessaryn::platform
