// The rooms keep their walls: arrows point one way, downwards (app -> views, editor -> session
// -> platform, engine -> data; exchange -> engine; cli -> exchange, platform, engine), the two
// rooms of one floor do not include each other, and data, engine and exchange include no Qt
// header, so the core builds without Qt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rooms each room may include, itself among them.
const std::map<std::string, std::set<std::string>> &AllowedIncludes()
{
    static const std::map<std::string, std::set<std::string>> allowed{
        {"data", {"data"}},
        {"engine", {"engine", "data"}},
        {"exchange", {"exchange", "engine", "data"}},
        {"platform", {"platform", "engine", "data"}},
        {"session", {"session", "platform", "engine", "data"}},
        {"views", {"views", "session", "platform", "engine", "data"}},
        {"editor", {"editor", "session", "platform", "engine", "data"}},
        {"app", {"app", "views", "editor", "session", "platform", "exchange", "engine", "data"}},
        {"cli", {"cli", "exchange", "platform", "engine", "data"}},
    };
    return allowed;
}

const std::set<std::string> kQtFreeRooms{"data", "engine", "exchange"};

struct Breach {
    std::string File;
    int Line = 0;
    std::string Text;
};

// Every include under `root` that goes against the rules above: a header of a room the file's
// own room may not include, or a Qt header in a Qt-free room.
std::vector<Breach> FindBreaches(const fs::path &root, int *scanned = nullptr)
{
    const std::regex projectInclude(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Q|qt)[^>"]*[>"])");
    std::vector<Breach> breaches;
    for (const auto &[room, allowed] : AllowedIncludes()) {
        const fs::path dir = root / room;
        if (!fs::is_directory(dir))
            continue;
        for (const auto &file : fs::recursive_directory_iterator(dir)) {
            const auto ext = file.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            if (scanned)
                ++*scanned;
            std::ifstream in(file.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch match;
                const bool upwards = std::regex_search(line, match, projectInclude) &&
                                     AllowedIncludes().contains(match[1].str()) && !allowed.contains(match[1].str());
                const bool qt = kQtFreeRooms.contains(room) && std::regex_search(line, qtInclude);
                if (upwards || qt)
                    breaches.push_back({fs::relative(file.path(), root).string(), number, line});
            }
        }
    }
    return breaches;
}

std::string Describe(const std::vector<Breach> &breaches)
{
    std::string text;
    for (const Breach &b : breaches)
        text += b.File + ":" + std::to_string(b.Line) + ": " + b.Text + "\n";
    return text;
}

TEST(RoomRules, TheSourcesKeepThem)
{
    int scanned = 0;
    const std::vector<Breach> breaches = FindBreaches(TESSARYN_SOURCE_DIR, &scanned);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
    EXPECT_GT(scanned, 50); // the rooms were found at all
}

TEST(RoomRules, ABreachIsFound)
{
    const fs::path root = fs::temp_directory_path() / "tessaryn_room_rules";
    fs::remove_all(root);
    auto write = [&](const char *path, const char *text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("views/week_view.cpp", "#include \"session/session.h\"\n#include \"editor/entry_editor.h\"\n");
    write("engine/rules.cpp", "#include \"data/bits.h\"\n#include <QDate>\n");
    write("platform/clock.cpp", "#include \"session/session.h\"\n");
    write("app/main.cpp", "#include \"views/day_view.h\"\n#include \"tests/helper.h\"\n");
    const std::vector<Breach> breaches = FindBreaches(root);
    fs::remove_all(root);
    ASSERT_EQ(breaches.size(), 3u) << Describe(breaches);
    std::set<std::string> files;
    for (const Breach &b : breaches)
        files.insert(b.File + ":" + std::to_string(b.Line));
    EXPECT_EQ(files, (std::set<std::string>{"views/week_view.cpp:2", "engine/rules.cpp:2", "platform/clock.cpp:1"}));
}

} // namespace
