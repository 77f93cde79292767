#include "platform/user_folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace tessaryn::platform {

std::string UserFolderPath(UserFolder folder)
{
#ifdef Q_OS_UNIX
    const char *named = folder == UserFolder::Data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME";
    const QString home = qEnvironmentVariable("HOME");
    if (qEnvironmentVariableIsEmpty(named) && (home.isEmpty() || QDir::cleanPath(home) == "/"))
        return {};
#endif
    return QStandardPaths::writableLocation(folder == UserFolder::Data ? QStandardPaths::GenericDataLocation
                                                                       : QStandardPaths::AppConfigLocation)
        .toStdString();
}

} // namespace tessaryn::platform
