#include "platform/bell_glyph.h"

#include "platform/arrow_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaryn::platform {

QPixmap AlarmBellPicture(BellSwing swing, qreal ratio)
{
    QPixmap pixmap = Canvas(QSize(32, 32), ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = swing == BellSwing::Left ? -1.0 : 1.0;
    const QColor outline(60, 40, 0);

    // The sound: two arcs on the side the bell swings away from.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {4.0, 7.5}) {
        const QPointF centre(16 - side * 9.0, 17.0);
        const QRectF arc(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // Qt counts angles anticlockwise from three o'clock, in sixteenths of a degree.
        const int start = side < 0 ? -40 * 16 : 140 * 16;
        p.drawArc(arc, start, 80 * 16);
    }

    // The bell hangs from its loop at the top and swings about it.
    p.translate(16, 4);
    p.rotate(side * 18.0);
    p.translate(-16, -4);

    QPainterPath body;
    body.moveTo(5.0, 24.5);
    body.cubicTo(7.5, 22.5, 8.5, 20.0, 8.5, 14.5);
    body.cubicTo(8.5, 9.0, 11.5, 6.0, 16.0, 6.0);
    body.cubicTo(20.5, 6.0, 23.5, 9.0, 23.5, 14.5);
    body.cubicTo(23.5, 20.0, 24.5, 22.5, 27.0, 24.5);
    body.closeSubpath();

    // The clapper lags behind the swing, so it shows under the rim on the other side.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QRectF(16 - 2.5 - side * 2.5, 24.0, 5.0, 5.0));

    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(255, 200, 20));
    p.drawEllipse(QRectF(14.0, 1.5, 4.0, 4.0));
    p.drawPath(body);
    p.drawRoundedRect(QRectF(4.0, 23.5, 24.0, 3.0), 1.5, 1.5); // the rim
    // A highlight down the left flank rounds the body.
    p.setPen(QPen(QColor(255, 240, 160), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 12.0), QPointF(11.0, 20.0));
    p.end();
    return pixmap;
}

} // namespace tessaryn::platform
