#pragma once
// The private-profile INI file: sections and keys compared without regard to case, keys with
// spaces and no escaping, other sections and keys kept as they were, integers in decimal and
// booleans as 1 and 0. A value that is not a number reads as the default.

#include <cstdint>
#include <memory>
#include <string>

namespace tessaryn::platform {

// The largest file read as configuration. Its keys and paths stay far below this; anything
// larger is not one, and reading it whole would only fill the memory.
inline constexpr std::int64_t kMaxConfigurationFileSize = 1024 * 1024;

class IniFile {
public:
    // Reads the file at `path` (UTF-8); a missing or unreadable file reads as empty (an empty
    // path too, and it is never written), and so does
    // anything but a regular file of at most kMaxConfigurationFileSize (see Refusal): a pipe or
    // a device is never opened for a blocking read.
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    std::string ReadString(const std::string &section, const std::string &key, const std::string &fallback) const;
    int ReadInteger(const std::string &section, const std::string &key, int fallback) const;
    bool ReadBool(const std::string &section, const std::string &key, bool fallback) const;

    void WriteString(const std::string &section, const std::string &key, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &key, int value);
    void WriteBool(const std::string &section, const std::string &key, bool value);
    // Takes the key (every line of it) out of the section; the section stays, even when it is
    // left empty. Nothing happens for a key that is not there.
    void RemoveKey(const std::string &section, const std::string &key);

    // Writes the file back, with the line ends it was read with (the system's for a new file)
    // and one empty line between sections; false when it could not be written. A file that was
    // there but is not configuration text (see Refusal) is never written over.
    bool Save();
    // Why Save leaves the file alone: it exists but could not be read, is not a regular file or
    // is too large, or holds something other than configuration text (a program, someone's
    // document). Nothing for a missing or empty
    // file or one of sections, keys and comments.
    const std::string &Refusal() const { return refusal_; }
    const std::string &Path() const { return path_; }

private:
    struct Impl;
    std::string path_;
    std::string refusal_;
    std::unique_ptr<Impl> impl_;
};

} // namespace tessaryn::platform
