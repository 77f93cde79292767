#include "platform/arrow_icon.h"

#include <QGuiApplication>
#include <QtMath>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tessaryn::platform {

QPixmap Canvas(QSize size, qreal ratio)
{
    if (ratio <= 0)
        ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon ArrowIcon(Qt::ArrowType direction, QSize size)
{
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const qreal w = size.width();
    const qreal h = size.height();
    QPolygonF arrow;
    switch (direction) {
    case Qt::UpArrow: arrow = {QPointF(0, h), QPointF(w, h), QPointF(w / 2, 0)}; break;
    case Qt::DownArrow: arrow = {QPointF(0, 0), QPointF(w, 0), QPointF(w / 2, h)}; break;
    case Qt::LeftArrow: arrow = {QPointF(w, 0), QPointF(w, h), QPointF(0, h / 2)}; break;
    default: arrow = {QPointF(0, 0), QPointF(0, h), QPointF(w, h / 2)}; break;
    }
    p.drawPolygon(arrow);
    return QIcon(pixmap);
}

QIcon TodayGlyph()
{
    QPixmap pixmap = Canvas(QSize(16, 16));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(1.5, 2.5, 13, 4));
    QFont font("Arial");
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(1, 6, 14, 9), Qt::AlignCenter, "31");
    p.end();
    return QIcon(pixmap);
}

} // namespace tessaryn::platform
