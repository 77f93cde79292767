#include "platform/notifier.h"

#include "platform/bell_glyph.h"

#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>

namespace tessaryn::platform {

TrayNotifier::TrayNotifier() = default;
TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::Notify(const std::string &title, const std::string &text)
{
    // The desktop may gain or lose its notification area while the program runs (a panel
    // restarted), so it is asked every time.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(QIcon(AlarmBellPicture(BellSwing::Left)));
        icon_->setToolTip("Tessaryn");
    }
    icon_->show();
    icon_->showMessage(QString::fromStdString(title), QString::fromStdString(text), QSystemTrayIcon::Information,
                       30000);
}

} // namespace tessaryn::platform
