// The diary core builds without Qt: no source of data/ or engine/ outside its window files
// includes a Qt header.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

bool IsWindowFile(const std::filesystem::path &path)
{
    const std::string stem = path.stem().string();
    for (const char *suffix : {"_dialog", "_form", "_window"})
        if (stem.size() > std::strlen(suffix) && stem.ends_with(suffix))
            return true;
    return false;
}

TEST(CoreIsQtFree, NoQtHeaderInDataOrEngine)
{
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Q|qt)[^>"]*[>"])");
    int scanned = 0;
    for (const char *room : {"data", "engine"}) {
        const std::filesystem::path dir = std::filesystem::path(TESSARYN_SOURCE_DIR) / room;
        for (const auto &file : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = file.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            if (IsWindowFile(file.path()))
                continue;
            ++scanned;
            std::ifstream in(file.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                EXPECT_FALSE(std::regex_search(line, qtInclude)) << file.path() << ":" << number << ": " << line;
            }
        }
    }
    EXPECT_GT(scanned, 5);
}

} // namespace
