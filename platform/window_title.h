#pragma once
// The title a window gives the desktop, with the place where its unsaved changes are marked.

#include <QString>

namespace tessaryn::platform {

// `caption` with Qt's mark of a modified window ("[*]") at its end: the title bar shows the
// caption followed by "*" while the window is modified, and the caption alone otherwise. A "[*]"
// of the caption's own (in a file name) is written so that it shows as it stands.
QString TitleWithModifiedMark(const QString &caption);

} // namespace tessaryn::platform
