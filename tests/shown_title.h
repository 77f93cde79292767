#pragma once
// The caption a window shows in its title bar, as the desktop receives it: its title with Qt's
// mark of unsaved changes put in ("*") or left out.

#include <QWidget>
#include <QWindow>

#include <string>

namespace tessaryn::test {

inline std::string ShownTitle(QWidget &window)
{
    window.winId(); // the window the desktop would be given, made if it is not shown yet
    return window.windowHandle()->title().toStdString();
}

} // namespace tessaryn::test
