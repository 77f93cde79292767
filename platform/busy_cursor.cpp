#include "platform/busy_cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace tessaryn::platform {

BusyCursor::BusyCursor()
{
    // Without a GUI application (the command-line tool, core tests) there is no cursor to set.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown_ = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace tessaryn::platform
