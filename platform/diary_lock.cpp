#include "platform/diary_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace tessaryn::platform {

std::string LockPathOf(const std::string &diary)
{
    const QFileInfo info(QString::fromStdString(diary));
    return info.absoluteDir().filePath("." + info.fileName() + ".lock").toStdString();
}

namespace {

// Whether the process `pid` of `host` is known to have ended: only one of this machine can be
// asked.
bool EndedHere(qint64 pid, const QString &host)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || (!host.isEmpty() && host != QSysInfo::machineHostName()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#else
    (void)pid;
    (void)host;
    return false;
#endif
}

} // namespace

DiaryLock::DiaryLock() = default;
DiaryLock::~DiaryLock() = default;
DiaryLock::DiaryLock(DiaryLock &&) noexcept = default;
DiaryLock &DiaryLock::operator=(DiaryLock &&) noexcept = default;

DiaryLock::Result DiaryLock::Acquire(const std::string &diary)
{
    Release();
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(LockPathOf(diary)));
    // Held for as long as the diary is open: only a dead holder makes it stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Result::Locked;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        reason_ = lock->error() == QLockFile::PermissionError
                      ? "its folder cannot be written"
                      : "the lock file could not be written; the disk may be full";
        return Result::NotPossible;
    }
    qint64 pid = 0;
    QString host;
    QString program;
    const bool known = lock->getLockInfo(&pid, &host, &program);
    // QLockFile takes over the lock of an ended program by removing its file, which a folder
    // that cannot be written refuses: that lock is no program holding the diary.
    if (known && EndedHere(pid, host)) {
        const QFileInfo folder(QFileInfo(QString::fromStdString(diary)).absolutePath());
        reason_ = !folder.isWritable() ? "its folder cannot be written"
                                       : "the lock a program that has ended left there cannot be removed";
        return Result::NotPossible;
    }
    holder_ = known ? "process " + std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString())
                    : std::string("another program");
    return Result::HeldElsewhere;
}

void DiaryLock::Release()
{
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

} // namespace tessaryn::platform
