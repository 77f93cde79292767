#include "app/toolbar_images.h"

#include "platform/arrow_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tessaryn::app {

namespace {

void DrawFolder(QPainter &p)
{
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(250, 200, 70));
    QPainterPath path;
    path.moveTo(1.5, 5.5);
    path.lineTo(6.5, 5.5);
    path.lineTo(8, 7.5);
    path.lineTo(16.5, 7.5);
    path.lineTo(16.5, 16.5);
    path.lineTo(1.5, 16.5);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(255, 225, 120));
    p.drawRect(QRectF(1.5, 9.5, 15, 7));
}

void DrawDisk(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(60, 90, 190));
    p.drawRect(QRectF(2.5, 3.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 3.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(5, 11.5, 8, 5));
}

void DrawPencil(QPainter &p)
{
    p.setPen(QPen(QColor(140, 60, 0), 2));
    p.drawLine(QPointF(11, 17), QPointF(18, 10));
}

void DrawLink(QPainter &p)
{
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 7.5, 9, 6), 3, 3);
    p.drawRoundedRect(QRectF(7.5, 7.5, 9, 6), 3, 3);
}

void DrawDatabase(QPainter &p)
{
    p.setPen(QPen(QColor(0, 90, 60), 1));
    p.setBrush(QColor(60, 180, 120));
    p.drawRect(QRectF(3.5, 6, 11, 9));
    p.drawEllipse(QRectF(3.5, 13, 11, 4));
    p.drawEllipse(QRectF(3.5, 4, 11, 4));
}

} // namespace

QIcon ToolBarIcon(ToolImage image)
{
    QPixmap pixmap = platform::Canvas(QSize(50, 20));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const char *label = "";
    switch (image) {
    case ToolImage::Open: DrawFolder(p); label = "Open"; break;
    case ToolImage::Save: DrawDisk(p); label = "Save"; break;
    case ToolImage::SaveAs: DrawDisk(p); DrawPencil(p); label = "As"; break;
    case ToolImage::LinkProgram: DrawLink(p); label = "Link"; break;
    case ToolImage::DataProgram: DrawDatabase(p); label = "Data"; break;
    }
    QFont font("Arial");
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(19, 0, 31, 20), Qt::AlignVCenter | Qt::AlignLeft, label);
    p.end();
    return QIcon(pixmap);
}

} // namespace tessaryn::app
