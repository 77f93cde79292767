#include "sync/state_file.h"

#include "platform/diary_file.h"
#include "platform/regular_file.h"

#include <span>

namespace tessaryn::sync {

namespace {

// A state of ten thousand items is a few megabytes; a file far larger is no state of ours.
constexpr std::int64_t kMaxStateFileSize = 64 * 1024 * 1024;

StateRead Unusable(const std::string &why)
{
    return {SyncState{}, "The sync state " + why + "; the next sync starts afresh."};
}

} // namespace

std::string StatePathOf(const std::string &diaryPath)
{
    const std::size_t slash = diaryPath.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return diaryPath.substr(0, name) + "." + diaryPath.substr(name) + ".sync";
}

StateRead ReadStateFile(const std::string &diaryPath)
{
    const std::string path = StatePathOf(diaryPath);
    const platform::FileRead read = platform::ReadRegularFile(path, kMaxStateFileSize);
    switch (read.Status) {
    case platform::FileReadStatus::Ok: break;
    case platform::FileReadStatus::Missing: return {};
    case platform::FileReadStatus::NotRegular: return Unusable("cannot be used: " + read.ErrorText);
    case platform::FileReadStatus::TooLarge: return Unusable("\"" + path + "\" is too large to be one");
    case platform::FileReadStatus::Unreadable: return Unusable("\"" + path + "\" cannot be read: " + read.ErrorText);
    }
    return ReadState(std::string_view(reinterpret_cast<const char *>(read.Bytes.data()), read.Bytes.size()));
}

std::optional<std::string> WriteStateFile(const std::string &diaryPath, const SyncState &state)
{
    // Replaced as the diary is: a new copy written whole and renamed over the old one.
    const std::string text = StateText(state);
    const std::string path = StatePathOf(diaryPath);
    const platform::SaveOutcome saved = platform::SaveDiaryFile(
        path, std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    if (!saved.Ok)
        return "The sync state \"" + path + "\" cannot be written: " + saved.ErrorText;
    return std::nullopt;
}

} // namespace tessaryn::sync
