// The rooms keep their walls: arrows point one way, downwards (app -> views, editor -> session
// -> platform, engine -> data; exchange -> engine; sync -> exchange, platform, engine; app ->
// sync; cli -> sync, exchange, platform, engine), the two rooms of one floor do not include
// each other, and data, engine and exchange include no Qt header, so the core builds without
// Qt. And nothing reads the system's clock but the clock service: now and today come from it,
// so every test runs the same on any day.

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
        {"sync", {"sync", "exchange", "platform", "engine", "data"}},
        {"app", {"app", "views", "editor", "session", "platform", "sync", "exchange", "engine", "data"}},
        {"cli", {"cli", "sync", "exchange", "platform", "engine", "data"}},
    };
    return allowed;
}

const std::set<std::string> kQtFreeRooms{"data", "engine", "exchange"};

struct Breach {
    std::string File;
    int Line = 0;
    std::string Text;
};

// Calls `visit(name, line, number)` for every line of every C++ source (.h, .cpp) under
// `root`/`folder` that `take(name)` takes, `name` being its path from `root` with "/"; counts
// the files read in `scanned` when given.
template <typename Take, typename Visit>
void ForEachSourceLine(const fs::path &root, const std::string &folder, int *scanned, Take take, Visit visit)
{
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir))
        return;
    for (const auto &file : fs::recursive_directory_iterator(dir)) {
        const auto ext = file.path().extension();
        const std::string name = fs::relative(file.path(), root).generic_string();
        if ((ext != ".h" && ext != ".cpp") || !take(name))
            continue;
        if (scanned)
            ++*scanned;
        std::ifstream in(file.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            visit(name, line, number);
    }
}

// Every include under `root` that goes against the rules above: a header of a room the file's
// own room may not include, or a Qt header in a Qt-free room.
std::vector<Breach> FindBreaches(const fs::path &root, int *scanned = nullptr)
{
    const std::regex projectInclude(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Q|qt)[^>"]*[>"])");
    std::vector<Breach> breaches;
    for (const auto &[room, allowed] : AllowedIncludes())
        ForEachSourceLine(root, room, scanned, [](const std::string &) { return true; },
                          [&, &room = room, &allowed = allowed](const std::string &name, const std::string &line, int number) {
                              std::smatch match;
                              const bool upwards = std::regex_search(line, match, projectInclude) &&
                                                   AllowedIncludes().contains(match[1].str()) &&
                                                   !allowed.contains(match[1].str());
                              const bool qt = kQtFreeRooms.contains(room) && std::regex_search(line, qtInclude);
                              if (upwards || qt)
                                  breaches.push_back({name, number, line});
                          });
    return breaches;
}

std::string Describe(const std::vector<Breach> &breaches)
{
    std::string text;
    for (const Breach &b : breaches)
        text += b.File + ":" + std::to_string(b.Line) + ": " + b.Text + "\n";
    return text;
}

// The folders whose sources may not read the system clock: every room, the tests, the
// benchmarks and the sample's generator.
const std::vector<std::string> kClockFreeFolders{"data", "engine", "exchange", "platform", "session", "sync", "views",
                                                 "editor", "app", "cli",      "tests",    "bench",   "examples"};
// The clock service itself, the test that holds it against the system's own clock, and this
// file, which names the calls it looks for.
const std::set<std::string> kClockFiles{"platform/clock.h", "platform/clock.cpp",
                                        "tests/platform/system_services_test.cpp",
                                        "tests/structure/room_rules_test.cpp"};

// Every call under `root` that reads the date or time of day from the system rather than from
// the clock service. Comment lines are not calls.
std::vector<Breach> FindClockReads(const fs::path &root, int *scanned = nullptr)
{
    const std::regex systemClock(
        R"((QDate::currentDate|QDateTime::currentDateTime|QDateTime::current(M)?SecsSinceEpoch|QTime::currentTime|)"
        R"(system_clock::now|\bstd::time\s*\(|\btime\s*\(\s*(nullptr|NULL|0)\s*\)|\bgettimeofday\s*\())");
    const std::regex comment(R"(^\s*//)");
    std::vector<Breach> breaches;
    for (const std::string &folder : kClockFreeFolders)
        ForEachSourceLine(root, folder, scanned, [](const std::string &name) { return !kClockFiles.contains(name); },
                          [&](const std::string &name, const std::string &line, int number) {
                              if (!std::regex_search(line, comment) && std::regex_search(line, systemClock))
                                  breaches.push_back({name, number, line});
                          });
    return breaches;
}

// A scratch tree of `files` (path, text), made afresh under the temporary folder; the places
// `find` finds there as "file:line", and the tree removed again.
template <typename Find>
std::set<std::string> FoundIn(const char *name, const std::vector<std::pair<const char *, const char *>> &files,
                              Find find, std::string &described)
{
    const fs::path root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    for (const auto &[path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    const std::vector<Breach> breaches = find(root);
    fs::remove_all(root);
    described = Describe(breaches);
    std::set<std::string> found;
    for (const Breach &b : breaches)
        found.insert(b.File + ":" + std::to_string(b.Line));
    return found;
}

TEST(RoomRules, TheSourcesKeepThem)
{
    int scanned = 0;
    const std::vector<Breach> breaches = FindBreaches(TESSARYN_SOURCE_DIR, &scanned);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
    EXPECT_GT(scanned, 50); // the rooms were found at all
}

TEST(ClockRule, OnlyTheClockServiceReadsTheSystemClock)
{
    int scanned = 0;
    const std::vector<Breach> breaches = FindClockReads(TESSARYN_SOURCE_DIR, &scanned);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
    EXPECT_GT(scanned, 100); // the rooms and the tests were found at all
}

TEST(ClockRule, AReadOfTheSystemClockIsFound)
{
    std::string described;
    const std::set<std::string> found = FoundIn(
        "tessaryn_clock_rule",
        {{"platform/month_grid.cpp", "Grid::Grid() : date_(QDate::currentDate()) {}\n"},
         {"cli/engine_commands.cpp", "// not std::time(nullptr)\nauto now = std::chrono::system_clock::now();\n"},
         {"tests/app/wait_test.cpp", "int x = 1;\nconst auto t = std::time(nullptr);\nQTime::currentTime();\n"},
         {"platform/clock.cpp", "return QDateTime::currentDateTime();\n"}, // the service itself
         {"app/alarms.cpp", "QDateTime when = QDateTime::currentSecsSinceEpoch();\nQElapsedTimer t;\n"}},
        [](const fs::path &root) { return FindClockReads(root); }, described);
    EXPECT_EQ(found, (std::set<std::string>{"platform/month_grid.cpp:1", "cli/engine_commands.cpp:2",
                                             "tests/app/wait_test.cpp:2", "tests/app/wait_test.cpp:3",
                                             "app/alarms.cpp:1"}))
        << described;
}

TEST(RoomRules, ABreachIsFound)
{
    std::string described;
    const std::set<std::string> found = FoundIn(
        "tessaryn_room_rules",
        {{"views/week_view.cpp", "#include \"session/session.h\"\n#include \"editor/entry_editor.h\"\n"},
         {"engine/rules.cpp", "#include \"data/bits.h\"\n#include <QDate>\n"},
         {"platform/clock.cpp", "#include \"session/session.h\"\n"},
         {"app/main.cpp", "#include \"views/day_view.h\"\n#include \"tests/helper.h\"\n"},
         {"sync/sync_plan.cpp", "#include \"exchange/ical_import.h\"\n#include \"session/session.h\"\n"}},
        [](const fs::path &root) { return FindBreaches(root); }, described);
    EXPECT_EQ(found, (std::set<std::string>{"views/week_view.cpp:2", "engine/rules.cpp:2", "platform/clock.cpp:1",
                                             "sync/sync_plan.cpp:2"}))
        << described;
}

} // namespace
