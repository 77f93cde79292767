#pragma once
// Watches the open diary's file and says when it changed on disk. A save replaces the file by
// renaming another over it, which ends a watch on the old one, so the watch is taken up again
// on the new file after each change.

#include <QFileSystemWatcher>
#include <QObject>

#include <string>

namespace tessaryn::platform {

class DiaryWatch : public QObject {
    Q_OBJECT
public:
    explicit DiaryWatch(QObject *parent = nullptr);

    // Watches `path` (and nothing else) from now on; a missing file is watched once it is there.
    void Watch(const std::string &path);
    void Stop();

signals:
    // The watched file was written, replaced or removed.
    void changed();

private:
    void Rewatch();

    QFileSystemWatcher watcher_;
    QString path_;
};

} // namespace tessaryn::platform
