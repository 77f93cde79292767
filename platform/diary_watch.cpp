#include "platform/diary_watch.h"

#include <QDir>
#include <QFileInfo>

namespace tessaryn::platform {

DiaryWatch::DiaryWatch(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        Rewatch();
        emit changed();
    });
    // The folder tells when a file of that name comes back after being replaced or removed.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!path_.isEmpty() && !watcher_.files().contains(path_) && QFileInfo::exists(path_)) {
            Rewatch();
            emit changed();
        }
    });
}

void DiaryWatch::Watch(const std::string &path)
{
    Stop();
    path_ = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    Rewatch();
}

void DiaryWatch::Stop()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_.clear();
}

void DiaryWatch::Rewatch()
{
    if (path_.isEmpty())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

} // namespace tessaryn::platform
