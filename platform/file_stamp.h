#pragma once
// What a diary file on disk held when the program last read or wrote it, so that a change made
// by anyone else (another window of the program, the tool, a copy from a backup disk) is seen
// before a save overwrites it.

#include <cstdint>
#include <span>
#include <string>

namespace tessaryn::platform {

struct FileStamp {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t ModifiedMs = 0; // milliseconds since 1970 (UTC), as the file system says
    std::string Hash;            // SHA-1 of the bytes, hex

    // Another content: a file that appeared or went, another size or other bytes. A file only
    // touched (the same bytes, a new time) has not changed.
    bool DiffersFrom(const FileStamp &other) const
    {
        return Exists != other.Exists || Size != other.Size || Hash != other.Hash;
    }
    bool operator==(const FileStamp &) const = default;
};

// The stamp of `bytes`, just read from or written to the file at `path` (whose time it takes).
FileStamp StampOf(const std::string &path, std::span<const std::uint8_t> bytes);
// The stamp of the file at `path` as it is now, read whole; a missing or unreadable file does
// not exist.
FileStamp StampOfFile(const std::string &path);

} // namespace tessaryn::platform
