#pragma once
// Reading a file that must be an ordinary one of bounded size, as a diary and the configuration
// are: a pipe, a device or a folder is refused before anything could block or fill the memory,
// and so is a file larger than the limit, before it is read whole.

#include <cstdint>
#include <string>
#include <vector>

namespace tessaryn::platform {

enum class FileReadStatus {
    Ok,
    Missing,    // no file at that path
    Unreadable, // it exists but cannot be reached, opened or read (ErrorText says why)
    NotRegular, // a folder, a pipe, a device (ErrorText is NotRegularFileText)
    TooLarge,   // larger than the limit
};

struct FileRead {
    FileReadStatus Status = FileReadStatus::Ok;
    std::string ErrorText;
    std::vector<std::uint8_t> Bytes; // the whole file, when Ok
};

// "\"PATH\" is not a regular file", without a full stop, for any message that names one.
std::string NotRegularFileText(const std::string &path);

// What `path` (UTF-8) names, looked at without opening it: Ok for a regular file or a link to
// one; Missing, Unreadable or NotRegular (with ErrorText) otherwise. Nothing is read.
FileRead CheckRegularFile(const std::string &path);

// Reads the whole regular file at `path`, at most `limit` bytes: CheckRegularFile first, then
// opened without blocking and looked at again through the open handle, so a file swapped for a
// pipe in between still cannot hang the program. A file that grows past `limit` while it is
// read is TooLarge too.
FileRead ReadRegularFile(const std::string &path, std::int64_t limit);

} // namespace tessaryn::platform
