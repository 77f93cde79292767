#include "platform/screen_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tessaryn::platform {

QPoint PlaceOnScreen(QPoint topLeft, QSize size)
{
    const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
    const QSize enough(std::min(40, window.width()), std::min(20, window.height()));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = window.intersected(screen->availableGeometry());
        if (shown.width() >= enough.width() && shown.height() >= enough.height())
            return topLeft;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->availableGeometry().topLeft() : QPoint(0, 0);
}

void BringToFront(QWidget &window)
{
    // Qt's offscreen windows cannot be raised, and say so at every try.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window.raise();
    window.activateWindow();
}

} // namespace tessaryn::platform
