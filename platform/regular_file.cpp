#include "platform/regular_file.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaryn::platform {

namespace {

namespace fs = std::filesystem;

FileRead Outcome(FileReadStatus status, std::string text = {})
{
    FileRead read;
    read.Status = status;
    read.ErrorText = std::move(text);
    return read;
}

// The path as the file system spells it.
fs::path NativePath(const std::string &path) { return fs::path(QFile::encodeName(QString::fromStdString(path)).toStdString()); }

} // namespace

std::string NotRegularFileText(const std::string &path) { return "\"" + path + "\" is not a regular file"; }

FileRead CheckRegularFile(const std::string &path)
{
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(path), error);
    if (error) {
        // A name that leads nowhere is a missing file; a loop of links or a folder that may not
        // be searched is reported with its own reason.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return Outcome(FileReadStatus::Missing);
        return Outcome(FileReadStatus::Unreadable, error.message());
    }
    if (!fs::is_regular_file(status))
        return Outcome(FileReadStatus::NotRegular, NotRegularFileText(path));
    return Outcome(FileReadStatus::Ok);
}

FileRead ReadRegularFile(const std::string &path, std::int64_t limit)
{
    FileRead checked = CheckRegularFile(path);
    if (checked.Status != FileReadStatus::Ok)
        return checked;

    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Outcome(FileReadStatus::Unreadable, std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Outcome(FileReadStatus::NotRegular, NotRegularFileText(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Outcome(FileReadStatus::Unreadable, file.errorString().toStdString());
    }
#else
    file.setFileName(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return Outcome(FileReadStatus::Unreadable, file.errorString().toStdString());
#endif
    if (file.size() > limit)
        return Outcome(FileReadStatus::TooLarge);
    // Read to the end, whatever the size said, but never past one byte more than the limit:
    // that byte tells a file that grew while it was read. The buffer grows only when a probe
    // finds more than the size said, so a file is read into exactly its own size.
    const auto most = static_cast<std::size_t>(limit);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            char probe = 0;
            if (filled > most || file.read(&probe, 1) != 1)
                break;
            bytes.resize(std::min<std::size_t>(std::max<std::size_t>(2 * bytes.size(), 4096), most + 1));
            bytes[filled++] = static_cast<std::uint8_t>(probe);
            continue;
        }
        const qint64 got = file.read(reinterpret_cast<char *>(bytes.data() + filled),
                                     static_cast<qint64>(bytes.size() - filled));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (file.error() != QFileDevice::NoError)
        return Outcome(FileReadStatus::Unreadable, file.errorString().toStdString());
    if (bytes.size() > most)
        return Outcome(FileReadStatus::TooLarge);
    FileRead read;
    read.Bytes = std::move(bytes);
    return read;
}

} // namespace tessaryn::platform
