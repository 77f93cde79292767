// Two programs, or the program and the tool, with one diary: nothing one saved is lost to the
// other without a word. A save asks before it writes over a file someone else changed, a
// change on disk is offered for reloading while nothing here is unsaved, and a diary open in
// another program is said to be before it is opened again.

#include "app/file_commands.h"
#include "data/diary_store.h"
#include "platform/diary_file.h"
#include "session/session.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

DiaryEntry Untimed(const char *text)
{
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemFlags = 0x1B;
    e.ItemDate = test::kTestToday;
    e.ItemText = text;
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    return e;
}

std::vector<std::string> TextsIn(const std::string &path)
{
    std::vector<std::string> texts;
    const platform::LoadOutcome loaded = platform::LoadDiaryFile(path);
    for (const DiaryEntry &e : loaded.Diary.Entries)
        if (e.IsEntry())
            texts.push_back(e.ItemText.str());
    return texts;
}

// One program: its services, with diaries locked as the real program locks them, its session
// and its file commands.
struct Program {
    explicit Program(const QString &backups) : files(backups.toStdString(), true) {}

    bool Open(const std::string &path)
    {
        if (!commands.OpenDiary(path, true))
            return false;
        session.Places().CurrentFileName = path;
        return true;
    }
    void Add(const char *text) { session.AddEntry(Untimed(text)); }
    bool Save() { return commands.Save(); }

    test::TestServices services;
    platform::DiskDiaryFiles files;
    session::Session session{{services.clock, services.dialogs, services.launcher, EnglishLocale(), files,
                              services.notifier, services.printer, services.clipboard}};
    FileCommands commands{session, {}};
    platform::ScriptedDialogs &dialogs = services.dialogs;
};

class TwoProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::SaveStore(diary, EntryTable{Untimed("Shared"), DiaryEntry{}}).Ok);
        ASSERT_TRUE(first.Open(diary));
        second.dialogs.yesNoAnswers = {true}; // "already open in another program": open it anyway
        ASSERT_TRUE(second.Open(diary));
    }

    QTemporaryDir dir;
    const std::string diary = dir.filePath("d.ivr").toStdString();
    Program first{dir.filePath("backups-1")};
    Program second{dir.filePath("backups-2")};
};

TEST_F(TwoProgramsTest, ASecondProgramIsToldTheDiaryIsOpenAndMayStayAway)
{
    ASSERT_EQ(second.dialogs.shown.size(), 1u);
    EXPECT_NE(second.dialogs.shown[0].Text.find("is already open in another program (process "), std::string::npos)
        << second.dialogs.shown[0].Text;
    EXPECT_NE(second.dialogs.shown[0].Text.find("Open it anyway?"), std::string::npos);
    // It says what happens when either saves, as the watch and the save's question do.
    EXPECT_NE(second.dialogs.shown[0].Text.find("When one of the two saves it, the other offers to reload it, or, if "
                                                "it has unsaved changes of its own, asks before its next save writes "
                                                "over the other's."),
              std::string::npos)
        << second.dialogs.shown[0].Text;

    Program third{dir.filePath("backups-3")};
    third.dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(third.Open(diary));
    EXPECT_EQ(third.session.Store().Entries.size(), 1u); // the empty diary it had
    EXPECT_EQ(third.dialogs.shown.size(), 1u);

    // The first program opens another diary: the lock goes with it, and nobody is asked.
    const std::string other = dir.filePath("other.ivr").toStdString();
    ASSERT_TRUE(platform::SaveStore(other, EntryTable{Untimed("Other"), DiaryEntry{}}).Ok);
    ASSERT_TRUE(first.Open(other));
    Program fourth{dir.filePath("backups-4")};
    EXPECT_TRUE(fourth.Open(diary));
    EXPECT_TRUE(fourth.dialogs.shown.empty());
}

TEST_F(TwoProgramsTest, ASaveOverAnotherProgramsSaveAsksFirst)
{
    struct Row {
        const char *name;
        std::size_t answer; // Save anyway, Save As..., Cancel
        std::vector<std::string> onDisk;
        bool secondSaved;
    };
    const Row rows[] = {
        {"save anyway", 0, {"Shared", "from the second"}, true},
        {"save as another file", 1, {"Shared", "from the first"}, true},
        {"cancel", 2, {"Shared", "from the first"}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp(); // each row starts from both programs opening the one diary
        first.Add("from the first");
        ASSERT_TRUE(first.Save());
        EXPECT_TRUE(first.dialogs.shown.empty()) << "the file was as the first program read it";

        second.Add("from the second");
        second.dialogs.shown.clear();
        second.dialogs.chooseAnswers = {row.answer};
        const std::string elsewhere = dir.filePath(QString("elsewhere-%1.ivr").arg(row.answer)).toStdString();
        second.dialogs.saveAnswers = {elsewhere};
        EXPECT_EQ(second.Save(), row.secondSaved);
        ASSERT_EQ(second.dialogs.shown.size(), 1u);
        EXPECT_EQ(second.dialogs.shown[0].Choices, (std::vector<std::string>{"Save anyway", "Save As...", "Cancel"}));
        EXPECT_NE(second.dialogs.shown[0].Text.find("has been changed on disk"), std::string::npos);
        EXPECT_EQ(TextsIn(diary), row.onDisk);
        EXPECT_EQ(second.session.HasUnsavedChanges(), !row.secondSaved);
        if (row.answer == 0) {
            // What the first program saved is kept: the backup of the version the save replaced.
            const std::vector<platform::BackupInfo> kept = second.files.Backups(diary);
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(TextsIn(kept.front().Path), (std::vector<std::string>{"Shared", "from the first"}));
        }
        if (row.answer == 1) {
            EXPECT_EQ(TextsIn(elsewhere), (std::vector<std::string>{"Shared", "from the second"}));
            EXPECT_EQ(second.session.Places().CurrentFileName, elsewhere);
        }
        // Saved once more, the program asks nothing: the file is as it left it.
        if (row.secondSaved) {
            second.Add("again");
            second.dialogs.shown.clear();
            EXPECT_TRUE(second.Save());
            EXPECT_TRUE(second.dialogs.shown.empty());
        }
        first.session.NewDiary();
        second.session.NewDiary();
    }
}

TEST_F(TwoProgramsTest, AChangeOnDiskIsOfferedForReloadingOnlyWithNothingUnsaved)
{
    // The tool (or the other program) writes the file.
    ASSERT_TRUE(platform::SaveStore(diary, EntryTable{Untimed("Shared"), Untimed("by the tool"), DiaryEntry{}}).Ok);
    second.session.MarkUnsaved(); // something unsaved here: nothing is asked now
    second.commands.DiskChanged();
    EXPECT_EQ(second.dialogs.shown.size(), 1u); // only the question when it was opened

    first.dialogs.yesNoAnswers = {false};
    first.commands.DiskChanged();
    ASSERT_EQ(first.dialogs.shown.size(), 1u);
    EXPECT_NE(first.dialogs.shown[0].Text.find("has been changed on disk by another program"), std::string::npos);
    first.commands.DiskChanged(); // the same change is not asked about twice
    EXPECT_EQ(first.dialogs.shown.size(), 1u);
    EXPECT_EQ(first.session.Store().Entries[0].ItemText, "Shared");
    // A save after declining asks before writing over the tool's version.
    first.dialogs.chooseAnswers = {2};
    EXPECT_FALSE(first.Save());
    EXPECT_EQ(TextsIn(diary), (std::vector<std::string>{"Shared", "by the tool"}));

    // Written again, and this time reloaded.
    ASSERT_TRUE(platform::SaveStore(diary, EntryTable{Untimed("Rewritten"), DiaryEntry{}}).Ok);
    first.dialogs.yesNoAnswers = {true};
    first.commands.DiskChanged();
    EXPECT_EQ(first.session.Store().Entries[0].ItemText, "Rewritten");
    EXPECT_FALSE(first.session.HasUnsavedChanges());
    first.dialogs.shown.clear();
    first.Add("after the reload");
    EXPECT_TRUE(first.Save());
    EXPECT_TRUE(first.dialogs.shown.empty());
}

TEST_F(TwoProgramsTest, TheWatchSeesAnotherProgramsSaveAndNotItsOwn)
{
    first.Add("own");
    ASSERT_TRUE(first.Save());
    // The program's own save, whenever the watch reports it, asks nothing.
    first.commands.DiskChanged();
    EXPECT_TRUE(first.dialogs.shown.empty());

    QSignalSpy changed(&first.commands.Watch(), &platform::DiaryWatch::changed);
    first.dialogs.yesNoAnswers = {false};
    ASSERT_TRUE(platform::SaveStore(diary, EntryTable{Untimed("by the tool"), DiaryEntry{}}).Ok);
    ASSERT_TRUE(changed.wait(5000));
    ASSERT_EQ(first.dialogs.shown.size(), 1u);
    EXPECT_NE(first.dialogs.shown[0].Text.find("Reload it?"), std::string::npos);
}

// The diary files of a folder this user may read but not write: no lock file can be made
// there, and a save cannot make its new version there (the diary itself is writable). Every
// other folder is the disk's.
class ReadOnlyFolderFiles final : public platform::DiaryFiles {
public:
    ReadOnlyFolderFiles(const std::string &backups, std::string folder) : disk_(backups), folder_(std::move(folder)) {}
    platform::LoadOutcome Load(const std::string &path) override { return disk_.Load(path); }
    platform::SaveOutcome Write(const std::string &path, std::span<const std::uint8_t> image,
                                const platform::Moment &when) override
    {
        if (DirectoryPart(path) != folder_)
            return disk_.Write(path, image, when);
        platform::SaveOutcome refused;
        refused.Failure = platform::SaveFailure::FolderNotWritable;
        refused.ErrorText = "the folder \"" + folder_ + "\" cannot be written";
        return refused;
    }
    std::vector<platform::BackupInfo> Backups(const std::string &path) override { return disk_.Backups(path); }
    platform::FileStamp Stamp(const std::string &path) override { return disk_.Stamp(path); }
    platform::DiaryLock::Result LockDiary(const std::string &path, platform::DiaryLock &lock) override
    {
        // A lock file where none can be made, as in that folder.
        return lock.Acquire(DirectoryPart(path) == folder_ ? folder_ + "/no such folder/d.ivr" : path);
    }

private:
    platform::DiskDiaryFiles disk_;
    std::string folder_;
};

// A diary in a folder that cannot be written: it is said once that other programs will not be
// warned, and a save that cannot be made there offers another name.
TEST(ReadOnlyFolder, TheDiaryIsSaidToBeUnlockedAndItsSaveOffersAnotherName)
{
    QTemporaryDir dir;
    const std::string folder = dir.filePath("shared").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string diary = folder + "/d.ivr";
    ASSERT_TRUE(platform::SaveStore(diary, EntryTable{Untimed("Shared"), DiaryEntry{}}).Ok);
    for (const bool saveElsewhere : {true, false}) {
        SCOPED_TRACE(saveElsewhere ? "saved under another name" : "not saved");
        test::TestServices services;
        ReadOnlyFolderFiles files(dir.filePath("backups").toStdString(), folder);
        session::Session session{{services.clock, services.dialogs, services.launcher, EnglishLocale(), files,
                                  services.notifier, services.printer, services.clipboard}};
        FileCommands commands{session, {}};
        ASSERT_TRUE(commands.OpenDiary(diary, true));
        session.Places().CurrentFileName = diary;
        ASSERT_TRUE(commands.OpenDiary(diary, true)); // opened again: not said again
        ASSERT_EQ(services.dialogs.shown.size(), 1u);
        EXPECT_EQ(services.dialogs.shown[0].Kind, platform::MessageKind::Warning);
        const std::string &unlocked = services.dialogs.shown[0].Text;
        EXPECT_EQ(unlocked.rfind("\"" + diary + "\" is open here without a lock (", 0), 0u) << unlocked;
        EXPECT_TRUE(unlocked.ends_with("), so another program that opens this diary will not be warned that it is "
                                       "open here."))
            << unlocked;

        session.AddEntry(Untimed("Added"));
        services.dialogs.shown.clear();
        services.dialogs.yesNoAnswers = {saveElsewhere};
        const std::string elsewhere = dir.filePath("mine.ivr").toStdString();
        services.dialogs.saveAnswers = {elsewhere};
        EXPECT_EQ(commands.Save(), saveElsewhere);
        ASSERT_GE(services.dialogs.shown.size(), 1u);
        EXPECT_EQ(services.dialogs.shown[0].Text, "Cannot write \"" + diary + "\": the folder \"" + folder +
                                                      "\" cannot be written.\n\nSave it under another name, in a "
                                                      "folder you may write?");
        EXPECT_EQ(session.HasUnsavedChanges(), !saveElsewhere);
        EXPECT_EQ(TextsIn(diary), (std::vector<std::string>{"Shared"}));
        if (saveElsewhere) {
            EXPECT_EQ(TextsIn(elsewhere), (std::vector<std::string>{"Shared", "Added"}));
            EXPECT_EQ(session.Places().CurrentFileName, elsewhere);
            EXPECT_EQ(services.dialogs.shown.size(), 1u); // the new one is locked: nothing more to say
        }
    }
}

} // namespace
} // namespace tessaryn::app
