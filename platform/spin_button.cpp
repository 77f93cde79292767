#include "platform/spin_button.h"

#include "platform/accessible_names.h"

#include "platform/arrow_icon.h"

#include <QToolButton>

namespace tessaryn::platform {


SpinButton::SpinButton(QWidget *parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setIcon(ArrowIcon(Qt::UpArrow, QSize(7, 4)));
    down_->setIcon(ArrowIcon(Qt::DownArrow, QSize(7, 4)));
    up_->setIconSize(QSize(7, 4));
    down_->setIconSize(QSize(7, 4));
    up_->setObjectName("upButton");
    down_->setObjectName("downButton");
    Describe(*up_, "Up", "Steps forward by one");
    Describe(*down_, "Down", "Steps back by one");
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
