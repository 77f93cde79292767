#pragma once
// An entry on the clipboard: the entry itself, written as a diary file that holds it alone, so
// that a copy outlives a cut and can be pasted into another diary; its line's text goes beside it
// for other programs.

#include "data/diary_types.h"

#include <QString>

#include <optional>

namespace tessaryn::platform {
class Clipboard;
}

namespace tessaryn::views {

inline constexpr const char *kCopiedEntryType = "application/x-tessaryn-entry";

// Puts `entry` and `text` on the clipboard. An entry the diary file cannot hold puts nothing.
void CopyEntry(platform::Clipboard &clipboard, const DiaryEntry &entry, const QString &text);
// The entry on the clipboard; nothing when it holds none, or data that is no diary entry.
std::optional<DiaryEntry> CopiedEntry(const platform::Clipboard &clipboard);

} // namespace tessaryn::views
