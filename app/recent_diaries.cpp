#include "app/recent_diaries.h"

#include "app/file_commands.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace tessaryn::app {

namespace {

constexpr const char *kRecent = "Recent";

std::string KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

} // namespace

std::vector<std::string> ReadRecentDiaries(const platform::IniFile &ini)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kMaxRecentDiaries; ++i) {
        const std::string path = ini.ReadString(kRecent, KeyOf(i), "");
        // The file is the user's to edit: a gap or a repeat is not worth a line in the menu.
        if (!path.empty() && std::none_of(paths.begin(), paths.end(),
                                          [&](const std::string &listed) { return SamePath(listed, path); }))
            paths.push_back(path);
    }
    return paths;
}

void WriteRecentDiaries(platform::IniFile &ini, const std::vector<std::string> &paths)
{
    const std::size_t count = std::min(paths.size(), kMaxRecentDiaries);
    for (std::size_t i = 0; i < kMaxRecentDiaries; ++i) {
        if (i < count)
            ini.WriteString(kRecent, KeyOf(i), paths[i]);
        else
            ini.RemoveKey(kRecent, KeyOf(i));
    }
}

std::vector<std::string> WithRecentOnTop(const std::vector<std::string> &paths, const std::string &path)
{
    if (path.empty())
        return paths;
    // Absolute, so the menu opens the same file whatever folder the program was started in.
    std::vector<std::string> list{QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString()};
    for (const std::string &listed : WithoutRecent(paths, path))
        if (list.size() < kMaxRecentDiaries)
            list.push_back(listed);
    return list;
}

std::vector<std::string> WithoutRecent(const std::vector<std::string> &paths, const std::string &path)
{
    std::vector<std::string> kept;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(kept),
                 [&](const std::string &listed) { return !SamePath(listed, path); });
    return kept;
}

} // namespace tessaryn::app
