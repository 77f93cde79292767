// Starting the link and data programs: a known program starts at once in its own folder, an
// unknown one (or a Change command) asks first, and a cancelled choice changes nothing.

#include "app/external_programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaryn::app {
namespace {

class ExternalProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("Programs"));
        for (const char *name : {"Programs/link.exe", "data.exe"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    std::string Path(const char *name) const { return QDir::toNativeSeparators(dir.filePath(name)).toStdString(); }

    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
};

TEST_F(ExternalProgramsTest, KnownProgramStartsInItsFolderWithoutAsking)
{
    std::string path = Path("Programs/link.exe");
    RunExternalProgram(ProgramKind::Link, path, false, dialogs, launcher);
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_EQ(path, Path("Programs/link.exe"));
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].Program, Path("Programs/link.exe"));
    EXPECT_EQ(launcher.started[0].WorkingDirectory, Path("Programs"));
}

TEST_F(ExternalProgramsTest, UnknownProgramIsAskedForThenStarted)
{
    std::string path = "C:\\";
    dialogs.openAnswers.push_back(Path("data.exe"));
    RunExternalProgram(ProgramKind::Data, path, false, dialogs, launcher);

    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const platform::FileDialogRequest &request = dialogs.openRequests[0];
    EXPECT_EQ(request.Title, "Select Data program to run");
    EXPECT_EQ(request.FileName, "*.exe");
    ASSERT_GE(request.Filters.size(), 2u);
    EXPECT_EQ(request.Filters[0].Name, "Ivarel File");
    EXPECT_EQ(request.Filters[0].Pattern, "*.IVR");
    EXPECT_EQ(request.Filters[1].Name, "executable");
    EXPECT_EQ(request.Filters[1].Pattern, "*.exe");
#ifdef _WIN32
    EXPECT_EQ(request.Filters.size(), 2u);
    EXPECT_EQ(request.FilterIndex, 1);
#else
    // Programs here have no extension, so a filter that shows them is offered and chosen.
    ASSERT_EQ(request.Filters.size(), 3u);
    EXPECT_EQ(request.Filters[2].Pattern, "*");
    EXPECT_EQ(request.FilterIndex, 2);
#endif

    EXPECT_EQ(path, Path("data.exe"));
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].Program, Path("data.exe"));
    EXPECT_EQ(launcher.started[0].WorkingDirectory, QDir::toNativeSeparators(dir.path()).toStdString());
}

TEST_F(ExternalProgramsTest, AskingCases)
{
    struct Row {
        const char *name;
        ProgramKind kind;
        const char *program; // relative to the folder; nullptr: the never-chosen "C:\"
        bool alwaysAsk;
        std::optional<const char *> answer; // nothing: cancelled
        const char *title;
        const char *pathAfter; // nullptr: unchanged
        const char *started;   // nullptr: nothing started
    };
    const Row rows[] = {
        {"change cancelled", ProgramKind::Link, "Programs/link.exe", true, std::nullopt,
         "Select Link program to run", nullptr, nullptr},
        {"run, unknown program, cancelled", ProgramKind::Link, nullptr, false, std::nullopt,
         "Select Link program to run", nullptr, nullptr},
        {"change asks although the program is there", ProgramKind::Data, "Programs/link.exe", true, "data.exe",
         "Select Data program to run", "data.exe", "data.exe"},
        {"a chosen file that is missing is kept but not started", ProgramKind::Link, nullptr, false,
         "gone.exe", "Select Link program to run", "gone.exe", nullptr},
        {"a removed program is asked for again", ProgramKind::Link, "removed.exe", false, "Programs/link.exe",
         "Select Link program to run", "Programs/link.exe", "Programs/link.exe"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        platform::ScriptedDialogs asked;
        platform::RecordingLauncher starter;
        const std::string before = row.program ? Path(row.program) : "C:\\";
        std::string path = before;
        asked.openAnswers.push_back(row.answer ? std::optional<std::string>(Path(*row.answer)) : std::nullopt);

        RunExternalProgram(row.kind, path, row.alwaysAsk, asked, starter);

        ASSERT_EQ(asked.openRequests.size(), 1u);
        EXPECT_EQ(asked.openRequests[0].Title, row.title);
        EXPECT_EQ(path, row.pathAfter ? Path(row.pathAfter) : before);
        if (row.started) {
            ASSERT_EQ(starter.started.size(), 1u);
            EXPECT_EQ(starter.started[0].Program, Path(row.started));
        } else {
            EXPECT_TRUE(starter.started.empty());
        }
    }
}

} // namespace
} // namespace tessaryn::app
