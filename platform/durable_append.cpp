#include "platform/durable_append.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaryn::platform {

std::optional<std::string> AppendDurably(const std::string &path, std::string_view bytes)
{
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));
    struct stat before {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return "\"" + path + "\" cannot be opened: " + std::strerror(errno);
    const char *at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const std::string why = written < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return "\"" + path + "\" cannot be written: " + why;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    const bool flushed = ::fdatasync(fd) == 0;
    const int flushError = errno;
    ::close(fd);
    if (!flushed)
        return "\"" + path + "\" cannot be written: " + std::strerror(flushError);
    if (!existed) {
        const QByteArray folderName = QFile::encodeName(QFileInfo(QString::fromStdString(path)).absolutePath());
        if (const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return std::nullopt;
}

} // namespace tessaryn::platform
