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
    // Swung to the left the bell's mouth moves right and its left rim rises; the sound comes
    // from the rising side.
    const qreal side = swing == BellSwing::Left ? -1.0 : 1.0;
    const QColor outline(60, 40, 0);

    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {2.5, 5.0}) {
        const QPointF centre(16 + side * 9.0, 18.0);
        // Qt counts angles anticlockwise from three o'clock, in sixteenths of a degree.
        const int start = side > 0 ? -50 * 16 : 130 * 16;
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), start, 100 * 16);
    }

    // The bell hangs from its loop and swings about it.
    const QPointF pivot(16, 3);
    p.translate(pivot);
    p.rotate(side * 15.0);
    p.translate(-pivot);

    QPainterPath body;
    body.moveTo(7.0, 22.0);
    body.cubicTo(9.0, 20.0, 10.0, 17.5, 10.0, 13.0);
    body.cubicTo(10.0, 8.5, 12.5, 6.0, 16.0, 6.0);
    body.cubicTo(19.5, 6.0, 22.0, 8.5, 22.0, 13.0);
    body.cubicTo(22.0, 17.5, 23.0, 20.0, 25.0, 22.0);
    body.closeSubpath();

    // The clapper lags behind the swing, so it shows under the rim on the other side.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QRectF(16 - 2.0 - side * 2.5, 22.0, 4.0, 4.0));

    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(255, 200, 20));
    p.drawEllipse(QRectF(14.3, 2.3, 3.4, 3.4));
    p.drawPath(body);
    p.drawRoundedRect(QRectF(6.0, 21.0, 20.0, 2.6), 1.3, 1.3); // the rim
    // A highlight down the left flank rounds the body.
    p.setPen(QPen(QColor(255, 240, 160), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.8, 11.0), QPointF(12.4, 18.0));
    p.end();
    return pixmap;
}

} // namespace tessaryn::platform
