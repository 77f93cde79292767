#include "platform/spin_button.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace tessaryn::platform {

namespace {

// A small filled triangle: the style's own arrows do not fit buttons eleven pixels high.
QIcon Arrow(bool up)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(7, 4) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPolygonF triangle = up ? QPolygonF{QPointF(0, 4), QPointF(7, 4), QPointF(3.5, 0)}
                                  : QPolygonF{QPointF(0, 0), QPointF(7, 0), QPointF(3.5, 4)};
    p.drawPolygon(triangle);
    return QIcon(pixmap);
}

} // namespace

SpinButton::SpinButton(QWidget *parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setIcon(Arrow(true));
    down_->setIcon(Arrow(false));
    up_->setIconSize(QSize(7, 4));
    down_->setIconSize(QSize(7, 4));
    up_->setObjectName("UpButton");
    down_->setObjectName("DownButton");
    for (QToolButton *button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
    }
    connect(up_, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(down_, &QToolButton::clicked, this, &SpinButton::downClicked);
}

void SpinButton::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace tessaryn::platform
