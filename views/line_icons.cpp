#include "views/line_icons.h"

#include "platform/arrow_icon.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <utility>

namespace tessaryn::views {

namespace {

// Every picture is drawn in device-independent pixels on a 10 x 12 (memo 9 x 12) canvas; the
// painter scales to the pixmap's ratio. One-pixel outlines sit on half-pixel coordinates so
// that at ratio 1 they cover whole pixels instead of smearing over two.

const QColor kOutline(70, 45, 0);

void DrawBell(QPainter &p)
{
    QPainterPath body;
    body.moveTo(0.5, 9.5);
    body.cubicTo(1.5, 8.5, 2.0, 7.5, 2.0, 5.5);
    body.cubicTo(2.0, 3.5, 3.2, 2.5, 5.0, 2.5);
    body.cubicTo(6.8, 2.5, 8.0, 3.5, 8.0, 5.5);
    body.cubicTo(8.0, 7.5, 8.5, 8.5, 9.5, 9.5);
    body.closeSubpath();

    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(255, 200, 20));
    p.drawEllipse(QRectF(4.0, 0.5, 2.0, 2.0)); // the loop it hangs from
    p.drawPath(body);
    // A highlight on the left flank gives the body some roundness.
    p.setPen(QPen(QColor(255, 240, 150), 1.0));
    p.drawLine(QPointF(3.5, 5.0), QPointF(3.5, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QRectF(3.8, 9.6, 2.4, 2.4)); // the clapper under the rim
}

void DrawCandle(QPainter &p)
{
    QPainterPath flame;
    flame.moveTo(5.0, 0.0);
    flame.cubicTo(6.0, 1.5, 7.0, 2.5, 7.0, 3.4);
    flame.cubicTo(7.0, 4.4, 6.1, 5.0, 5.0, 5.0);
    flame.cubicTo(3.9, 5.0, 3.0, 4.4, 3.0, 3.4);
    flame.cubicTo(3.0, 2.5, 4.0, 1.5, 5.0, 0.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 0));
    p.drawPath(flame);
    p.setBrush(QColor(255, 235, 80));
    p.drawEllipse(QRectF(4.0, 2.6, 2.0, 2.2)); // the hot core of the flame
    p.fillRect(QRectF(4.5, 4.0, 1.0, 1.5), QColor(60, 40, 20)); // the wick

    p.setPen(QPen(QColor(150, 115, 60), 1.0));
    p.setBrush(QColor(255, 246, 215));
    p.drawRect(QRectF(2.5, 5.5, 5.0, 6.0));
}

void DrawChevron(QPainter &p)
{
    // The repeat mark: a circular arrow running clockwise from its tail at the upper right,
    // round the bottom and over the top, its head pointing back at the tail.
    const QColor blue(0, 35, 150);
    QPen pen(blue, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(1.5, 3.0, 7.0, 7.0), 20 * 16, -290 * 16);

    QPainterPath head;
    head.moveTo(8.5, 3.0);
    head.lineTo(5.0, 0.5);
    head.lineTo(5.0, 5.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(head);
}

void DrawCrossed(QPainter &p)
{
    QPen pen(QColor(215, 0, 0), 2.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(1.5, 2.5), QPointF(8.5, 9.5));
    p.drawLine(QPointF(8.5, 2.5), QPointF(1.5, 9.5));
}

void DrawMemo(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(0.5, 0.5);
    sheet.lineTo(5.5, 0.5);
    sheet.lineTo(8.5, 3.5);
    sheet.lineTo(8.5, 11.5);
    sheet.lineTo(0.5, 11.5);
    sheet.closeSubpath();

    const QColor grey(90, 90, 90);
    p.setPen(QPen(grey, 1.0));
    p.setBrush(QColor(255, 253, 230));
    p.drawPath(sheet);

    QPainterPath fold;
    fold.moveTo(5.5, 0.5);
    fold.lineTo(5.5, 3.5);
    fold.lineTo(8.5, 3.5);
    p.setBrush(QColor(215, 215, 200));
    p.drawPath(fold);

    p.setPen(QPen(QColor(70, 100, 170), 1.0));
    for (qreal y : {5.5, 7.5, 9.5})
        p.drawLine(QPointF(2.0, y), QPointF(7.0, y));
}

// Priority 1 is the most urgent: dark red, fading to grey by priority 9.
QColor PriorityColour(int priority)
{
    const QColor urgent(185, 0, 0);
    const QColor calm(130, 130, 130);
    const qreal t = (priority - 1) / 8.0;
    auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return {mix(urgent.red(), calm.red()), mix(urgent.green(), calm.green()), mix(urgent.blue(), calm.blue())};
}

void DrawPriority(QPainter &p, int priority)
{
    p.setPen(Qt::NoPen);
    p.setBrush(PriorityColour(priority));
    p.drawRoundedRect(QRectF(0.0, 0.5, 10.0, 11.0), 2.0, 2.0);

    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0.0, 0.5, 10.0, 11.0), Qt::AlignCenter, QString::number(priority));
}

QPixmap Draw(IconId id, qreal ratio)
{
    QPixmap pixmap = platform::Canvas(IconSize(id), ratio);
    if (id == IconId::Clear)
        return pixmap;

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (id) {
    case IconId::Bell: DrawBell(p); break;
    case IconId::Candle: DrawCandle(p); break;
    case IconId::Chevron: DrawChevron(p); break;
    case IconId::Crossed: DrawCrossed(p); break;
    case IconId::Memo: DrawMemo(p); break;
    default: {
        const int priority = static_cast<int>(id) - static_cast<int>(IconId::Priority1) + 1;
        if (priority >= 1 && priority <= 9)
            DrawPriority(p, priority);
        break;
    }
    }
    return pixmap;
}

using Cache = std::map<std::pair<IconId, qreal>, QPixmap>;

Cache &IconCache()
{
    static Cache cache;
    // Pixmaps belong to the GUI application: let them go before it does.
    static const bool cleared = [] {
        qAddPostRoutine([] { IconCache().clear(); });
        return true;
    }();
    (void)cleared;
    return cache;
}

} // namespace

QSize IconSize(IconId id) { return id == IconId::Memo ? QSize(9, 12) : QSize(10, 12); }

QPixmap LineIcon(IconId id, qreal ratio)
{
    // A ratio of 0 or NaN (a device that reports none) would make an empty pixmap.
    if (!(ratio > 0.0))
        ratio = 1.0;
    Cache &cache = IconCache();
    const auto key = std::make_pair(id, ratio);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, Draw(id, ratio)).first;
    return found->second;
}

} // namespace tessaryn::views
