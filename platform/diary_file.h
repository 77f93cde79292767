#pragma once
// Reading and writing the diary file itself. Reading gives one of five outcomes the caller can
// report apart; writing replaces the file atomically, so a crash or a full disk mid-save leaves
// the old file whole.

#include "data/diary_reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessaryn::platform {

enum class LoadStatus {
    Ok,
    Missing,     // no file at that path
    Unreadable,  // it exists but cannot be opened or read (ErrorText says why)
    WrongMagic,  // not a diary file
    Damaged,     // a diary file whose header is cut short
};

struct LoadOutcome {
    LoadStatus Status = LoadStatus::Ok;
    std::string ErrorText; // the system's reason, for Unreadable
    ParsedDiary Diary;     // meaningful only when Status is Ok
};

// Reads and parses the file at `path` (UTF-8). Touches no store.
LoadOutcome LoadDiaryFile(const std::string &path);

struct SaveOutcome {
    bool Ok = false;
    std::string ErrorText; // the system's reason when Ok is false
};

// Writes `image` to `path` through a temporary file that replaces the old one only when every
// byte has been written and flushed.
SaveOutcome SaveDiaryFile(const std::string &path, std::span<const std::uint8_t> image);

// Builds the image of `entries` and saves it; a record too long for the layout is refused
// before anything is written, with the message naming the entry.
SaveOutcome SaveStore(const std::string &path, const std::vector<DiaryEntry> &entries);

// The diary file as a service of the windows: loading and saving a whole diary.
class DiaryFiles {
public:
    virtual ~DiaryFiles() = default;
    virtual LoadOutcome Load(const std::string &path) = 0;
    // Replaces the file at `path` with `image` as SaveDiaryFile does.
    virtual SaveOutcome Write(const std::string &path, std::span<const std::uint8_t> image) = 0;
};

// Files on disk, through LoadDiaryFile and SaveStore.
class DiskDiaryFiles final : public DiaryFiles {
public:
    LoadOutcome Load(const std::string &path) override { return LoadDiaryFile(path); }
    SaveOutcome Write(const std::string &path, std::span<const std::uint8_t> image) override
    {
        return SaveDiaryFile(path, image);
    }
};

} // namespace tessaryn::platform
