#include "platform/diary_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace tessaryn::platform {

std::string LockPathOf(const std::string &diary)
{
    const QFileInfo info(QString::fromStdString(diary));
    return info.absoluteDir().filePath("." + info.fileName() + ".lock").toStdString();
}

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
    holder_ = lock->getLockInfo(&pid, &host, &program)
                  ? "process " + std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString())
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
