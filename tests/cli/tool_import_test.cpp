// import-ics as a writer of diaries: an existing diary is never replaced by mistake, what it
// writes over is kept as a backup, and the to-do lists an import makes are the diary's own once
// written, so they are there when it is opened again.

#include "tool_files.h"

#include "data/diary_store.h"
#include "platform/diary_backups.h"
#include "platform/diary_file.h"

#include <gtest/gtest.h>

#include <QFile>

namespace tessaryn::test {
namespace {

const std::string kSample = std::string(TESSARYN_SOURCE_DIR) + "/examples/sample.ivr";

std::string Calendar(const std::string &components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

std::string Todo(const char *uid, const char *summary, const char *category)
{
    return std::string("BEGIN:VTODO\r\nUID:") + uid + "\r\nDTSTAMP:20261201T000000Z\r\nDUE;VALUE=DATE:20270110\r\n" +
           "SUMMARY:" + summary + "\r\n" + (category[0] != 0 ? std::string("CATEGORIES:") + category + "\r\n" : "") +
           "END:VTODO\r\n";
}

struct Loaded {
    std::vector<std::string> Lists;
    std::vector<std::pair<std::string, int>> Todos; // text, list
    std::size_t Entries = 0;
};

Loaded Load(const std::string &path)
{
    Loaded loaded;
    const platform::LoadOutcome outcome = platform::LoadDiaryFile(path);
    EXPECT_EQ(outcome.Status, platform::LoadStatus::Ok) << path;
    loaded.Lists = outcome.Diary.TodoListNames;
    for (const DiaryEntry &e : outcome.Diary.Entries) {
        loaded.Entries += e.IsEntry() ? 1 : 0;
        if (e.ItemType == kTodo)
            loaded.Todos.emplace_back(e.ItemText.str(), e.TodoListIndex);
    }
    return loaded;
}

TEST(ToolImport, AnExistingDiaryIsAddedToOrReplacedOnlyWhenSaid)
{
    ScratchDir dir;
    const std::string ics = dir.File("in.ics");
    const std::string text = Calendar(Todo("a", "Pay tax", ""));
    WriteBytes(ics, Bytes(text.begin(), text.end()));
    struct Row {
        const char *name;
        std::vector<std::string> options; // after IN OUT; "OUT" stands for the output diary
        int status;
        std::size_t entries; // in OUT afterwards
        bool backedUp;
        bool readOnly = false; // OUT may not be written
    };
    const std::size_t sampleEntries = Load(kSample).Entries;
    const Row rows[] = {
        {"an existing OUT without --into or --replace is refused", {}, 2, sampleEntries, false},
        {"--into another diary still leaves an existing OUT alone", {"--into", kSample}, 2, sampleEntries, false},
        {"--into OUT adds to it", {"--into", "OUT"}, 0, sampleEntries + 1, true},
        {"--replace replaces it", {"--replace"}, 0, 1, true},
        {"--into with --replace is a usage error", {"--into", "OUT", "--replace"}, 2, sampleEntries, false},
        {"--replace of a read-only OUT writes nothing and keeps no backup", {"--replace"}, 1, sampleEntries, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string out = dir.File(std::string("out-") + std::to_string(&row - rows) + ".ivr");
        WriteBytes(out, ReadBytes(kSample));
        if (row.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(out), QFileDevice::ReadOwner));
        }
        std::vector<std::string> args{"import-ics", ics, out};
        for (const std::string &option : row.options)
            args.push_back(option == "OUT" ? out : option);
        const ToolRun run = test::Run(args);
        EXPECT_EQ(run.Status, row.status) << run.Err;
        EXPECT_EQ(Load(out).Entries, row.entries);
        const std::vector<platform::BackupInfo> kept = platform::DiaryBackups(platform::DiaryBackups::DefaultRoot()).List(out);
        EXPECT_EQ(kept.size(), row.backedUp ? 1u : 0u);
        if (row.backedUp) {
            EXPECT_EQ(ReadBytes(kept.front().Path), ReadBytes(kSample));
        }
        if (row.status == 2 && row.options.empty()) {
            EXPECT_NE(run.Err.find("exists: give --into"), std::string::npos) << run.Err;
        }
    }
}

TEST(ToolImport, TheListsAnImportMakesAreThereWhenTheDiaryIsOpenedAgain)
{
    ScratchDir dir;
    const std::string ics = dir.File("in.ics");
    const std::string text = Calendar(Todo("a", "Milk", "Groceries") + Todo("b", "Report", "Work") + Todo("c", "Rake", ""));
    WriteBytes(ics, Bytes(text.begin(), text.end()));

    // Into a new diary: the categories in the order they came, and the usual list only for a
    // to-do of none.
    const std::string fresh = dir.File("fresh.ivr");
    ASSERT_EQ(test::Run({"import-ics", ics, fresh}).Status, 0);
    Loaded loaded = Load(fresh);
    EXPECT_EQ(loaded.Lists, (std::vector<std::string>{"Groceries", "Work", "Todo"}));
    EXPECT_EQ(loaded.Todos, (std::vector<std::pair<std::string, int>>{{"Milk", 0}, {"Report", 1}, {"Rake", 2}}));
    const std::string named = dir.File("named.ics");
    const std::string namedText = Calendar(Todo("a", "Milk", "Groceries") + Todo("b", "Bread", "Groceries"));
    WriteBytes(named, Bytes(namedText.begin(), namedText.end()));
    const std::string namedOut = dir.File("named.ivr");
    ASSERT_EQ(test::Run({"import-ics", named, namedOut}).Status, 0);
    EXPECT_EQ(Load(namedOut).Lists, (std::vector<std::string>{"Groceries"}));

    // Into the sample, whose lists are Home and Work: Work is found, Groceries added.
    const std::string into = dir.File("into.ivr");
    WriteBytes(into, ReadBytes(kSample));
    ASSERT_EQ(test::Run({"import-ics", ics, into, "--into", into}).Status, 0);
    loaded = Load(into);
    EXPECT_EQ(loaded.Lists, (std::vector<std::string>{"Home", "Work", "Groceries"}));
    EXPECT_NE(std::find(loaded.Todos.begin(), loaded.Todos.end(), std::pair<std::string, int>{"Milk", 2}),
              loaded.Todos.end());
    // Imported again into what it wrote, nothing new is made of the lists.
    ASSERT_EQ(test::Run({"import-ics", ics, into, "--into", into}).Status, 0);
    EXPECT_EQ(Load(into).Lists, (std::vector<std::string>{"Home", "Work", "Groceries"}));

    // --todo-list puts every to-do in the one list named, and makes none.
    const std::string chosen = dir.File("chosen.ivr");
    WriteBytes(chosen, ReadBytes(kSample));
    ASSERT_EQ(test::Run({"import-ics", ics, chosen, "--into", chosen, "--todo-list", "1"}).Status, 0);
    loaded = Load(chosen);
    EXPECT_EQ(loaded.Lists, (std::vector<std::string>{"Home", "Work"}));
    for (const char *todo : {"Milk", "Report", "Rake"})
        EXPECT_NE(std::find(loaded.Todos.begin(), loaded.Todos.end(), std::pair<std::string, int>{todo, 1}),
                  loaded.Todos.end())
            << todo;
    EXPECT_EQ(test::Run({"import-ics", ics, chosen, "--into", chosen, "--todo-list", "7"}).Status, 2);
}

// A file with properties that cannot be read, imported again into the diary it made, adds
// nothing, refuses nothing, leaves the diary as it was and still shows what it left out.
TEST(ToolImport, AFileImportedTwiceIntoItsDiaryAddsNothingAndIsNotRefused)
{
    ScratchDir dir;
    const std::string ics = dir.File("in.ics");
    const std::string text =
        Calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270104\r\n"
                 "SUMMARY:Holiday\r\nDESCRIPTION:\r\nX-SEEN;VALUE=DATE:soon\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
                 "RRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1\r\nSUMMARY:Firsts\r\nEND:VEVENT\r\n");
    WriteBytes(ics, Bytes(text.begin(), text.end()));
    const std::string out = dir.File("out.ivr");
    const ToolRun first = test::Run({"import-ics", ics, out});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const Bytes written = ReadBytes(out);
    const ToolRun second = test::Run({"import-ics", ics, out, "--into", out});
    EXPECT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(second.Err, "");
    EXPECT_EQ(ReadBytes(out), written);
    EXPECT_TRUE(platform::DiaryBackups(platform::DiaryBackups::DefaultRoot()).List(out).empty());
    for (const char *line : {"Entries to add: 0", "a  \"Holiday\": already in the diary",
                             "a  \"Holiday\": a property that could not be read was left out (Can't parse as DATE",
                             "b  \"Firsts\": an endless rule"})
        EXPECT_NE(second.Out.find(line), std::string::npos) << line << "\n" << second.Out;
}

// A file refused because nothing in it can be read still shows its report.
TEST(ToolImport, ARefusedFileShowsWhatWasReadOfIt)
{
    ScratchDir dir;
    const std::string ics = dir.File("in.ics");
    const std::string text = Calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:2027-99\r\n"
                                      "SUMMARY:Broken\r\nEND:VEVENT\r\n");
    WriteBytes(ics, Bytes(text.begin(), text.end()));
    const std::string out = dir.File("out.ivr");
    const ToolRun run = test::Run({"import-ics", ics, out});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("nothing in it could be read (a \"Broken\": Can't parse as DATE-TIME value in DTSTART"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Out.find("a  \"Broken\": an event without DTSTART"), std::string::npos) << run.Out;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

} // namespace
} // namespace tessaryn::test
