#pragma once
// Appending to a file so that what was appended survives a crash the moment the call returns:
// for a journal that a long operation adds to after each step.

#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::platform {

// Appends `bytes` to the file at `path` (made when there is none, as any new file of the user's)
// and flushes them to the disk; a new file's folder entry is flushed too. The reason when that
// could not be done.
std::optional<std::string> AppendDurably(const std::string &path, std::string_view bytes);

} // namespace tessaryn::platform
