#pragma once
// The diaries opened last, most recent first, as File > "Open Recent" lists them. They are kept
// in a section of the configuration file of their own, "Recent", as File1 (the latest) to
// File6, apart from every other section and key.

#include "platform/ini_file.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessaryn::app {

inline constexpr std::size_t kMaxRecentDiaries = 6;

// The list the file holds: File1 to File6 in that order, an empty or missing key skipped, a
// second spelling of one file left out.
std::vector<std::string> ReadRecentDiaries(const platform::IniFile &ini);

// Writes the first kMaxRecentDiaries of `paths` as File1, File2, ... and takes out the section's
// FileN keys beyond them; every other section and key stays. The caller saves the file.
void WriteRecentDiaries(platform::IniFile &ini, const std::vector<std::string> &paths);

// `paths` with `path`, made absolute, on top: a path naming the same file (by SamePath) is
// taken out, and the list is cut to kMaxRecentDiaries. An empty `path` changes nothing.
std::vector<std::string> WithRecentOnTop(const std::vector<std::string> &paths, const std::string &path);

// `paths` without the ones naming the same file as `path`.
std::vector<std::string> WithoutRecent(const std::vector<std::string> &paths, const std::string &path);

} // namespace tessaryn::app
