// The main window driven as a person would: start-up, the calendar and its steppers, the week
// column, the captions, the file commands and the unsaved-changes guard, the options read from
// the configuration file.

#include "app/captions.h"
#include "app/find_all_window.h"
#include "app/find_dialog.h"
#include "app/application.h"
#include "app/main_window.h"
#include "platform/spin_button.h"
#include "data/diary_store.h"
#include "data/diary_writer.h"
#include "data/locale_format.h"
#include "editor/memo_window.h"
#include "platform/diary_file.h"
#include "platform/ini_file.h"
#include "platform/month_grid.h"
#include "session/session.h"
#include "tests/app/untimed_entries.h"
#include "tests/day_numbers.h"
#include "tests/session/test_services.h"
#include "tests/shown_title.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QMenuBar>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace tessaryn::app {
namespace {

using test::Day;

std::vector<DiaryEntry> Entries(std::initializer_list<const char *> texts) { return test::UntimedEntries(texts); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clock.Set({Day(2026, 12, 24), 10 * 60, 0}); // Thursday 24 December 2026, 10:00
    }
    void TearDown() override { window.reset(); }

    std::string Path(const char *name) const { return dir.filePath(name).toStdString(); }

    void WriteDiary(const std::string &path, const EntryTable &entries)
    {
        ASSERT_TRUE(platform::SaveStore(path, entries).Ok);
    }

    MainWindow &Start(std::vector<std::string> arguments = {})
    {
        window = std::make_unique<MainWindow>(session, std::move(arguments), Path("Ivarel.Ini"));
        window->show();
        return *window;
    }

    void WriteIni(const char *text)
    {
        QFile file(dir.filePath("Ivarel.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    platform::RecordingLauncher &launcher = services.launcher;
    session::Session session{services.Services()};
    std::unique_ptr<MainWindow> window;
};

// An --ini file that is not configuration (someone's document, a program) is said to be so once
// and left exactly as it was, even when the options are saved on exit.
TEST_F(MainWindowTest, AnIniFileThatIsNotConfigurationIsLeftAlone)
{
    const QByteArray letter = "Dear Anna,\nthe garden looks lovely in December.\n";
    WriteIni(letter.constData());
    Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "\"" + Path("Ivarel.Ini") + "\" is not a configuration file. The options are "
                                     "not taken from it nor written to it; it is left as it is.");
    window->saveConfigurationAction->setChecked(true);
    window->close();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    QFile file(dir.filePath("Ivarel.Ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), letter);
}

// With nowhere to keep the configuration (no home) the program says why once, at the start,
// and not again when it closes.
TEST_F(MainWindowTest, NoPlaceForTheConfigurationIsSaidOnce)
{
    window = std::make_unique<MainWindow>(session, std::vector<std::string>{}, "");
    window->show();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogs.shown[0].Text.rfind("There is no home folder (HOME is not set, or is the root of the disk)", 0), 0u);
    EXPECT_NE(dialogs.shown[0].Text.find("alarms that fall while the program is closed are not listed"), std::string::npos);
    window->close();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(MainWindowTest, StartsWithTheCommandLineDiary)
{
    WriteDiary(Path("home.ivr"), Entries({"Dentist", "Swim"}));
    MainWindow &w = Start({Path("home.ivr")});
    EXPECT_EQ(session.Places().CurrentFileName, Path("home.ivr"));
    EXPECT_EQ(session.Store().Entries.size(), 3u);
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(test::ShownTitle(w), "December 24, 2026    home.ivr");
    EXPECT_EQ(static_cast<int>(session.View()), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, AMissingCommandLineFileIsSavedThereWithoutAsking)
{
    Start({Path("new.ivr")});
    EXPECT_EQ(session.Store().Entries.size(), 1u);
    EXPECT_EQ(session.Places().CurrentFileName, Path("new.ivr"));
    EXPECT_TRUE(dialogs.shown.empty());
    test::LoadEntries(session, Entries({"First entry"}));
    session.MarkUnsaved();
    window->saveAction->trigger();
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(platform::LoadDiaryFile(Path("new.ivr")).Diary.Entries[0].ItemText, "First entry");
}

TEST_F(MainWindowTest, ARefusedCommandLineFileIsNeverSavedOver)
{
    QFile notes(dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("my notes, not a diary");
    notes.close();
    Start({Path("notes.txt")});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "This is not an Ivarel file !");
    EXPECT_EQ(session.Places().CurrentFileName, "");
    dialogs.saveAnswers = {std::nullopt};
    window->saveAction->trigger(); // asks for a name instead of writing over the refused file
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("my notes, not a diary"));
}

TEST_F(MainWindowTest, WeekColumnAndSteppers)
{
    MainWindow &w = Start();
    auto weeks = [&w] {
        std::vector<int> numbers;
        for (int i = 0; i < w.weekNumbers->count(); ++i)
            numbers.push_back(w.weekNumbers->item(i)->text().toInt());
        return numbers;
    };
    EXPECT_EQ(weeks(), (std::vector<int>{49, 50, 51, 52, 53, 1}));
    session.SetShownDate(QDate(2021, 1, 10)); // the 1st on a Friday: its row's Thursday is in 2020
    EXPECT_EQ(weeks(), (std::vector<int>{53, 1, 2, 3, 4, 5}));

    struct Case {
        const char *name;
        QDate from;
        void (MainWindow::*step)();
        QDate to;
    } cases[] = {
        {"year on from 29 February", QDate(2024, 2, 29), &MainWindow::NextYear, QDate(2025, 2, 28)},
        {"year back from 29 February", QDate(2024, 2, 29), &MainWindow::PreviousYear, QDate(2023, 2, 28)},
        {"month on from 31 January", QDate(2025, 1, 31), &MainWindow::NextMonth, QDate(2025, 2, 28)},
        {"month back from 31 March", QDate(2024, 3, 31), &MainWindow::PreviousMonth, QDate(2024, 2, 29)},
        {"month on from 31 December", QDate(2026, 12, 31), &MainWindow::NextMonth, QDate(2027, 1, 31)},
    };
    for (const Case &c : cases) {
        session.SetShownDate(c.from);
        (w.*c.step)();
        EXPECT_EQ(session.ShownDate(), c.to) << c.name;
    }

    // The steppers' arrows and the space bar, as a person presses them.
    session.SetShownDate(QDate(2026, 5, 10));
    QTest::mouseClick(w.yearStepper->findChild<QWidget *>("upButton"), Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 5, 10));
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_EQ(test::ShownTitle(w), "December 24, 2026    ");
}

TEST(Captions, ViewCaptionPadding)
{
    EXPECT_EQ(ViewCaption(" Day View", 359, "/home/a/diary.ivr"), " Day ViewTESSARYN  File : diary.ivr");
    EXPECT_EQ(ViewCaption(" Week View", 380, "C:\\data\\week.ivr"), " Week View   TESSARYN     File : week.ivr");
    EXPECT_EQ(ViewCaption(" Year View for 2026", 100, ""), " Year View for 2026TESSARYN  File : ");
}

TEST_F(MainWindowTest, OpeningARefusedFileKeepsTheDiaryThatWasOpen)
{
    WriteDiary(Path("home.ivr"), Entries({"Kept"}));
    QFile notes(dir.filePath("notes.ivr"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just some text, not a diary");
    notes.close();
    Start({Path("home.ivr")});
    session.MarkUnsaved(); // an unsaved change, then No to saving it
    dialogs.yesNoAnswers = {false};
    dialogs.openAnswers = {Path("notes.ivr")};
    window->openAction->trigger();

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].Text, "File as changed !\nSave the file ?");
    EXPECT_TRUE(dialogs.shown[0].Beeped);
    EXPECT_EQ(dialogs.shown[1].Text, "This is not an Ivarel file !");
    EXPECT_EQ(dialogs.shown[1].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(session.Store().Entries[0].ItemText, "Kept");
    EXPECT_EQ(session.Places().CurrentFileName, Path("home.ivr"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].Title, "Select .ivr file to load");
    EXPECT_EQ(dialogs.openRequests[0].FileName, "*.ivr");

    // A good file replaces the diary and its folder becomes the diary folder.
    WriteDiary(Path("other.ivr"), Entries({"Other"}));
    session.MarkSaved();
    dialogs.openAnswers = {Path("other.ivr")};
    window->openAction->trigger();
    EXPECT_EQ(session.Store().Entries[0].ItemText, "Other");
    EXPECT_EQ(session.Places().CurrentFileName, Path("other.ivr"));
    EXPECT_EQ(session.Places().DiaryDirectory, dir.path().toStdString());
}

TEST_F(MainWindowTest, TheGuardOnClosing)
{
    Start({Path("home.ivr")});
    test::LoadEntries(session, Entries({"Unsaved"}));

    // Yes, then the save dialog cancelled: the window stays open and nothing is lost.
    session.MarkUnsaved();
    dialogs.yesNoAnswers = {true};
    dialogs.saveAnswers = {std::nullopt};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(session.HasUnsavedChanges());
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].Title, "Save .ivr file as");
    EXPECT_EQ(dialogs.saveRequests[0].FileName, Path("home.ivr")); // Yes always asks for the name

    // Yes and a name: saved there, then closed.
    dialogs.yesNoAnswers = {true};
    dialogs.saveAnswers = {Path("saved.ivr")};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(platform::LoadDiaryFile(Path("saved.ivr")).Diary.Entries[0].ItemText, "Unsaved");
}

TEST_F(MainWindowTest, NoToTheGuardClosesWithoutSaving)
{
    Start();
    session.MarkUnsaved();
    dialogs.yesNoAnswers = {false};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(MainWindowTest, SaveAndSaveAs)
{
    Start();
    test::LoadEntries(session, Entries({"a"}));
    session.MarkUnsaved();
    // No name yet: Save asks, with "*.ivr" offered.
    dialogs.saveAnswers = {Path("one.ivr")};
    window->saveButton->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].FileName, "*.ivr");
    EXPECT_EQ(session.Places().CurrentFileName, Path("one.ivr"));
    EXPECT_EQ(test::ShownTitle(*window), "December 24, 2026    one.ivr");
    // With a name, Save does not ask; Save As always does.
    window->saveAction->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    dialogs.saveAnswers = {Path("two.ivr")};
    window->saveAsAction->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(QFile::exists(dir.filePath("two.ivr")));

    // A save that fails says why and keeps the changes.
    session.MarkUnsaved();
    session.Places().CurrentFileName = Path("no/such/folder/x.ivr");
    window->saveAction->trigger();
    EXPECT_TRUE(session.HasUnsavedChanges());
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().Kind, platform::MessageKind::Error);
    EXPECT_NE(dialogs.shown.back().Text.find("no/such/folder/x.ivr"), std::string::npos);
}

TEST_F(MainWindowTest, RestoreBackupOpensAnOlderVersionUnsavedUnderTheDiarysName)
{
    WriteDiary(Path("home.ivr"), Entries({"first"}));
    Start({Path("home.ivr")});
    test::LoadEntries(session, Entries({"second"}));
    session.MarkUnsaved();
    window->saveAction->trigger(); // keeps "first"
    test::LoadEntries(session, Entries({"third", "and more"}));
    session.MarkUnsaved();
    clock.Set({Day(2026, 12, 24), 10 * 60 + 5, 0});
    window->saveAction->trigger(); // keeps "second"
    EXPECT_TRUE(dialogs.shown.empty());

    dialogs.listAnswers = {1}; // the older of the two
    window->restoreBackupAction->trigger();
    ASSERT_EQ(dialogs.listRequests.size(), 1u);
    const platform::ListChoiceRequest &listed = dialogs.listRequests[0];
    EXPECT_EQ(listed.Columns, (std::vector<std::string>{"Saved", "Size", "Entries"}));
    ASSERT_EQ(listed.Rows.size(), 2u);
    EXPECT_EQ(listed.Rows[0][0], "2026-12-24 10:05:00");
    EXPECT_EQ(listed.Rows[0][2], "1");
    EXPECT_EQ(session.Store().Entries[0].ItemText, "first");
    EXPECT_EQ(session.Places().CurrentFileName, Path("home.ivr"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    // The diary on disk is untouched until the user saves.
    EXPECT_EQ(platform::LoadDiaryFile(Path("home.ivr")).Diary.Entries[0].ItemText, "third");

    // Cancelled: nothing changes.
    session.MarkSaved();
    window->restoreBackupAction->trigger();
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(session.Store().Entries[0].ItemText, "first");
}

TEST_F(MainWindowTest, ABackupThatCannotBeKeptNeverStopsTheSave)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::DiskDiaryFiles files(dir.filePath("blocker/backups").toStdString());
    session::Session own({clock, dialogs, launcher, EnglishLocale(), files, services.notifier, services.printer, services.clipboard});
    WriteDiary(Path("home.ivr"), Entries({"first"}));
    MainWindow w(own, {Path("home.ivr")}, Path("Ivarel.Ini"));
    w.show();
    for (const char *text : {"second", "third"}) {
        test::LoadEntries(own, Entries({text}));
        own.MarkUnsaved();
        w.saveAction->trigger();
        EXPECT_FALSE(own.HasUnsavedChanges());
        EXPECT_EQ(platform::LoadDiaryFile(Path("home.ivr")).Diary.Entries[0].ItemText, text);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u); // said once
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
    EXPECT_NE(dialogs.shown[0].Text.find("could not be kept as a backup"), std::string::npos);
}

// A save refused because the diary may not be written says only that, keeps the changes and
// adds nothing to the backups, whatever the diary's other permission bits.
TEST_F(MainWindowTest, ARefusedSaveSaysWhyAndKeepsNoBackup)
{
    const QFileDevice::Permissions modes[] = {QFileDevice::ReadOwner | QFileDevice::ReadGroup, {}};
    for (const QFileDevice::Permissions mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        WriteDiary(Path("home.ivr"), Entries({"first"}));
        Start({Path("home.ivr")});
        test::LoadEntries(session, Entries({"second"}));
        session.MarkUnsaved();
        window->saveAction->trigger(); // the first version is kept
        const std::size_t kept = services.files.Backups(Path("home.ivr")).size();
        ASSERT_GE(kept, 1u);
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("home.ivr"), mode));
        dialogs.shown.clear();
        test::LoadEntries(session, Entries({"third"}));
        session.MarkUnsaved();
        window->saveAction->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].Text, "Cannot write \"" + Path("home.ivr") + "\": \"" + Path("home.ivr") + "\" is read-only.");
        EXPECT_TRUE(session.HasUnsavedChanges());
        EXPECT_EQ(services.files.Backups(Path("home.ivr")).size(), kept);
        QFile::setPermissions(dir.filePath("home.ivr"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        session.MarkSaved();
        window.reset();
    }
}

TEST_F(MainWindowTest, ExportThenImportACalendarThroughTheFileMenu)
{
    WriteDiary(Path("home.ivr"), Entries({"Dentist", "Swim"}));
    Start({Path("home.ivr")});
    dialogs.saveAnswers = {Path("home.ics")};
    window->exportCalendarAction->trigger();
    QFile ics(dir.filePath("home.ics"));
    ASSERT_TRUE(ics.open(QIODevice::ReadOnly));
    const QByteArray text = ics.readAll();
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR"));
    EXPECT_TRUE(text.contains("SUMMARY:Dentist"));
    ASSERT_EQ(dialogs.shown.size(), 1u); // the report
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Information);

    // Read back into the diary it came from, it adds nothing: every entry is there already.
    const std::size_t before = session.Store().Entries.size();
    dialogs.openAnswers = {Path("home.ics")};
    window->importCalendarAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_NE(dialogs.shown[1].Text.find("already in the diary"), std::string::npos) << dialogs.shown[1].Text;
    EXPECT_NE(dialogs.shown[1].Text.find("Nothing to add."), std::string::npos);
    EXPECT_EQ(session.Store().Entries.size(), before);
    EXPECT_FALSE(session.HasUnsavedChanges());

    // Another calendar is imported after the preview is answered Yes: one more entry, unsaved.
    QFile other(dir.filePath("other.ics"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:y\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261225\r\n"
                "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    other.close();
    dialogs.openAnswers = {Path("other.ics")};
    dialogs.yesNoAnswers = {true};
    window->importCalendarAction->trigger();
    // Asked in the report dialog, which stays on the screen however long the report is.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(dialogs.shown[2].Report);
    EXPECT_EQ(dialogs.shown[2].Buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(dialogs.shown[2].Text.starts_with("Entries to add: 1 (times in ")) << dialogs.shown[2].Text;
    EXPECT_TRUE(dialogs.shown[2].Text.ends_with("\nAdd these entries to the diary?"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    int dentists = 0;
    for (const DiaryEntry &e : session.Store().Entries)
        dentists += e.ItemText == "Dentist" && e.ItemType == kUntimed;
    EXPECT_EQ(dentists, 2); // the diary's own, and the one of the 25th
    EXPECT_GT(session.Store().Entries.size(), before);

    // Answered No: nothing added.
    const std::size_t after = session.Store().Entries.size();
    dialogs.openAnswers = {Path("other.ics")};
    dialogs.yesNoAnswers = {false};
    session.UndoStack().undo();
    window->importCalendarAction->trigger();
    EXPECT_EQ(session.Store().Entries.size(), after - 1);

    // A calendar with nothing the diary can hold is reported, and nothing is asked.
    const std::size_t now = session.Store().Entries.size();
    QFile skipped(dir.filePath("long.ics"));
    ASSERT_TRUE(skipped.open(QIODevice::WriteOnly));
    skipped.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:week@example.org\r\n"
                  "SUMMARY:Workshop\r\nDTSTART:20260801T100000\r\nDTEND:20260808T100000\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
    skipped.close();
    dialogs.openAnswers = {Path("long.ics")};
    dialogs.yesNoAnswers = {true};
    window->importCalendarAction->trigger();
    EXPECT_EQ(session.Store().Entries.size(), now);
    EXPECT_EQ(dialogs.yesNoAnswers.size(), 1u);
    EXPECT_TRUE(dialogs.shown.back().Report);
    EXPECT_EQ(dialogs.shown.back().Kind, platform::MessageKind::Information);
    EXPECT_EQ(dialogs.shown.back().Buttons, platform::MessageButtons::Ok);
    EXPECT_NE(dialogs.shown.back().Text.find("week@example.org"), std::string::npos);
    EXPECT_TRUE(dialogs.shown.back().Text.ends_with("\nNothing to add."));

    // A calendar of which nothing can be read is refused, and its report shown with the reason.
    QFile broken(dir.filePath("broken.ics"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:b@example.org\r\n"
                 "SUMMARY:Broken\r\nDTSTART:2026-99\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    broken.close();
    dialogs.openAnswers = {Path("broken.ics")};
    window->importCalendarAction->trigger();
    EXPECT_EQ(session.Store().Entries.size(), now);
    EXPECT_TRUE(dialogs.shown.back().Report);
    EXPECT_EQ(dialogs.shown.back().Kind, platform::MessageKind::Error);
    EXPECT_NE(dialogs.shown.back().Text.find("b@example.org  \"Broken\": an event without DTSTART"), std::string::npos)
        << dialogs.shown.back().Text;
    EXPECT_NE(dialogs.shown.back().Text.find("cannot be imported: the file is not valid iCalendar: nothing in it could be read"),
              std::string::npos)
        << dialogs.shown.back().Text;
}

TEST_F(MainWindowTest, OptionsFromTheConfigurationFile)
{
    WriteIni("[Main menu]\nToolBar=0\nAlarm=0\n[Main Window]\ntop=40\nleft=50\n[Paths]\nlink filename=/opt/link\n");
    MainWindow &w = Start();
    EXPECT_FALSE(w.toolBarAction->isChecked());
    EXPECT_FALSE(w.toolBar->isVisible());
    EXPECT_FALSE(w.alarmAction->isChecked());
    EXPECT_EQ(session.Places().LinkProgram, "/opt/link");
    EXPECT_EQ(w.height(), w.menuBar()->sizeHint().height() + 169 - 33);

    // The tool bar comes back with the full height.
    w.toolBarAction->trigger();
    EXPECT_TRUE(w.toolBar->isVisible());
    EXPECT_EQ(w.height(), w.menuBar()->sizeHint().height() + 169);

    // In the whole program the option read stops the alarm timer, and checking it starts it.
    window.reset();
    Application program(services.Services(), {}, Path("Ivarel.Ini"));
    program.Show();
    EXPECT_FALSE(program.Main().alarmAction->isChecked());
    EXPECT_FALSE(program.Alarms().minuteTimer->isActive());
    program.Main().alarmAction->trigger();
    EXPECT_TRUE(program.Alarms().minuteTimer->isActive());
}

TEST_F(MainWindowTest, WindowsOffEveryScreenComeBackOnTheFirstOne)
{
    WriteIni("[Main Window]\ntop=-500\nleft=32767\n[Day Window]\ntop=-500\nleft=2147483647\nwidth=700\nheight=500\n");
    Application program(services.Services(), {}, Path("Ivarel.Ini"));
    program.Show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(program.Main().pos(), screen.topLeft());
    EXPECT_EQ(program.DayView().pos(), screen.topLeft());
    EXPECT_EQ(program.DayView().size(), QSize(700, 500));
    program.Main().SelectView(1); // laid out and shown there without trouble
    EXPECT_TRUE(program.DayView().isVisible());
}

TEST_F(MainWindowTest, ConfigurationIsWrittenOnCloseUnlessUnchecked)
{
    Start();
    window->saveConfigurationAction->trigger(); // unchecked: the file is left alone
    EXPECT_FALSE(window->saveConfigurationAction->isChecked());
    window->close();
    EXPECT_FALSE(QFile::exists(dir.filePath("Ivarel.Ini")));

    Start();
    EXPECT_TRUE(window->saveConfigurationAction->isChecked()); // checked again at every start
    session.Places().DataProgram = "/opt/data";
    window->close();
    QFile ini(dir.filePath("Ivarel.Ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("Data FileName=/opt/data")) << text.toStdString();
}

TEST_F(MainWindowTest, FindMovesTheCalendarAndNeverWraps)
{
    std::vector<DiaryEntry> entries = Entries({"Dentist", "Swim", "dentist again"});
    entries[2].ItemDate = Day(2027, 3, 23);
    WriteDiary(Path("home.ivr"), entries);
    MainWindow &w = Start({Path("home.ivr")});
    w.findAction->trigger();
    auto *text = w.findDialog->findChild<QLineEdit *>("findText");
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, "dentist");
    auto *up = w.findDialog->findChild<QRadioButton *>("directionUp");
    up->setChecked(true);
    w.findAction->trigger(); // restarts from the top for the upward direction
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 3, 23));
    EXPECT_TRUE(dialogs.shown.empty());
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "Text not found");
    EXPECT_TRUE(dialogs.shown[0].Beeped);
}

TEST_F(MainWindowTest, ChoosingAViewThatDoesNotExistYetChangesNothing)
{
    MainWindow &w = Start();
    w.viewButtons[1]->click();
    EXPECT_EQ(static_cast<int>(session.View()), 0);
    w.viewYearAction->trigger();
    EXPECT_EQ(static_cast<int>(session.View()), 0);
    EXPECT_TRUE(w.viewNoneAction->isChecked());
}

// What File > "Open Recent" lists, as the menu shows it.
std::vector<std::string> RecentMenuTexts(const MainWindow &w)
{
    std::vector<std::string> texts;
    for (const QAction *action : w.recentMenu->actions())
        texts.push_back(action->text().toStdString());
    return texts;
}

// Every way a diary is opened puts it on top of File > "Open Recent", once, six at most; the
// list is written to its own section of the configuration and read back at the next start.
TEST_F(MainWindowTest, RecentDiariesFollowEveryWayADiaryIsOpened)
{
    using Paths = std::vector<std::string>;
    for (const char *name : {"a.ivr", "b.ivr", "c.ivr", "d.ivr", "e.ivr", "f.ivr", "g.ivr"})
        WriteDiary(Path(name), Entries({name}));
    ASSERT_TRUE(QFile::link(dir.filePath("c.ivr"), dir.filePath("link.ivr")));
    WriteIni("[Printer]\nmargin=5\n");

    Start();
    const auto *fileMenu = qobject_cast<const QMenu *>(window->recentMenu->parentWidget());
    ASSERT_NE(fileMenu, nullptr);
    const QList<QAction *> file = fileMenu->actions();
    ASSERT_GE(file.size(), 3);
    EXPECT_EQ(file[0], window->openAction);
    EXPECT_EQ(file[1], window->recentMenu->menuAction()) << "right after Open";
    EXPECT_EQ(window->recentMenu->menuAction()->text(), "Open &Recent");
    EXPECT_FALSE(window->recentMenu->menuAction()->isEnabled()) << "nothing to list";
    window.reset();

    Start({Path("a.ivr")}); // the command line
    EXPECT_EQ(window->RecentDiaries(), Paths{Path("a.ivr")});
    EXPECT_TRUE(window->recentMenu->menuAction()->isEnabled());
    for (const char *name : {"b.ivr", "c.ivr", "d.ivr", "e.ivr", "f.ivr", "g.ivr"}) {
        dialogs.openAnswers = {Path(name)};
        window->openAction->trigger();
    }
    EXPECT_EQ(window->RecentDiaries(),
              (Paths{Path("g.ivr"), Path("f.ivr"), Path("e.ivr"), Path("d.ivr"), Path("c.ivr"), Path("b.ivr")}));
    EXPECT_EQ(RecentMenuTexts(*window)[0], "&1 " + Path("g.ivr"));
    EXPECT_EQ(RecentMenuTexts(*window)[5], "&6 " + Path("b.ivr"));

    // c.ivr again through a link: one line for the file, on top.
    dialogs.openAnswers = {Path("link.ivr")};
    window->openAction->trigger();
    // Save As gives the diary a new name, which goes on top too.
    dialogs.saveAnswers = {Path("h.ivr")};
    window->saveAsAction->trigger();
    const Paths afterSaveAs{Path("h.ivr"), Path("link.ivr"), Path("g.ivr"), Path("f.ivr"), Path("e.ivr"), Path("d.ivr")};
    EXPECT_EQ(window->RecentDiaries(), afterSaveAs);

    // Opening one from the menu opens it as Open would, and moves it up.
    window->recentMenu->actions()[2]->trigger();
    EXPECT_EQ(session.Places().CurrentFileName, Path("g.ivr"));
    EXPECT_EQ(session.Store().Entries[0].ItemText, "g.ivr");
    EXPECT_EQ(window->RecentDiaries()[0], Path("g.ivr"));
    EXPECT_EQ(window->RecentDiaries().size(), 6u);
    EXPECT_TRUE(dialogs.shown.empty());

    const Paths expected{Path("g.ivr"), Path("h.ivr"), Path("link.ivr"), Path("f.ivr"), Path("e.ivr"), Path("d.ivr")};
    window->close();
    QFile ini(dir.filePath("Ivarel.Ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.startsWith("[Printer]\nmargin=5\n\n[Paths]")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("[Recent]\nFile1=" + expected[0] + "\nFile2=" + expected[1])))
        << text.toStdString();
    window.reset();
    Start();
    EXPECT_EQ(window->RecentDiaries(), expected);
}

// A recent diary that is no longer there is offered for removal, before any guard, and leaves
// the open diary alone; one that is there goes through the unsaved-changes guard as Open does.
TEST_F(MainWindowTest, AMissingRecentDiaryIsOfferedForRemoval)
{
    WriteDiary(Path("home.ivr"), Entries({"Home"}));
    WriteDiary(Path("work.ivr"), Entries({"Work"}));
    WriteIni(("[Recent]\nFile1=" + Path("gone.ivr") + "\nFile2=" + Path("home.ivr") + "\n").c_str());
    Start({Path("work.ivr")});
    ASSERT_EQ(window->RecentDiaries().size(), 3u);
    session.MarkUnsaved();

    const std::string question = "The diary \"" + Path("gone.ivr") +
                                 "\" cannot be found: it may have been moved, renamed or deleted.\n\n"
                                 "Remove it from the recent diaries?";
    dialogs.yesNoAnswers = {false}; // keep it listed
    window->recentMenu->actions()[1]->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, question);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(window->RecentDiaries().size(), 3u);
    EXPECT_EQ(session.Places().CurrentFileName, Path("work.ivr"));
    EXPECT_TRUE(session.HasUnsavedChanges());

    dialogs.yesNoAnswers = {true};
    window->recentMenu->actions()[1]->trigger();
    EXPECT_EQ(dialogs.shown.back().Text, question);
    EXPECT_EQ(RecentMenuTexts(*window), (std::vector<std::string>{"&1 " + Path("work.ivr"), "&2 " + Path("home.ivr")}));
    EXPECT_EQ(session.Places().CurrentFileName, Path("work.ivr"));

    dialogs.yesNoAnswers = {false}; // do not save the changes
    window->recentMenu->actions()[1]->trigger();
    EXPECT_EQ(dialogs.shown.back().Text, "File as changed !\nSave the file ?");
    EXPECT_EQ(session.Places().CurrentFileName, Path("home.ivr"));
    EXPECT_EQ(session.Store().Entries[0].ItemText, "Home");
    EXPECT_FALSE(session.HasUnsavedChanges());

    window->close();
    const platform::IniFile ini(Path("Ivarel.Ini"));
    EXPECT_EQ(ini.ReadString("Recent", "File1", ""), Path("home.ivr"));
    EXPECT_EQ(ini.ReadString("Recent", "File2", ""), Path("work.ivr"));
    EXPECT_EQ(ini.ReadString("Recent", "File3", "none"), "none");
}

// "Search memos" finds a word that is only in a memo, shows the entry's date and the memo with
// the word selected; Find All lists texts and memos in the diary's order and goes to a line on
// a double-click. The check box is remembered with the configuration.
TEST_F(MainWindowTest, FindInMemosAndFindAll)
{
    std::vector<DiaryEntry> entries = Entries({"Towel rail", "Swim"});
    entries[1].ItemDate = Day(2027, 3, 23);
    entries[1].ItemFlags = 0x0B; // with a memo
    const std::string memo = std::string(14, '\0') + std::string("Bring\0the towel\0", 16);
    entries[1].MemoText = memo;
    WriteDiary(Path("home.ivr"), entries);
    MainWindow &w = Start({Path("home.ivr")});
    editor::MemoWindow memoWindow;
    w.SetMemoWindow(&memoWindow);
    const QDate swim = QDate(2027, 3, 23);

    w.findAction->trigger();
    FindDialog &find = *w.findDialog;
    EXPECT_FALSE(find.searchMemos->isChecked());
    QTest::keyClicks(find.findText, "bring");
    find.findNextButton->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "Text not found");
    EXPECT_FALSE(memoWindow.isVisible());

    QTest::mouseClick(find.searchMemos, Qt::LeftButton);
    w.findAction->trigger(); // from the start again
    find.findNextButton->click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(session.ShownDate(), swim);
    EXPECT_TRUE(memoWindow.isVisible());
    EXPECT_EQ(memoWindow.memoText->toPlainText(), "Bring\nthe towel");
    EXPECT_EQ(memoWindow.memoText->textCursor().selectedText(), "Bring");

    // Downwards from the end: the memo of the later record, then the earlier record's text.
    find.findText->setText("towel");
    w.findAction->trigger();
    find.findNextButton->click();
    EXPECT_EQ(memoWindow.memoText->textCursor().selectionStart(), 10);
    EXPECT_EQ(memoWindow.memoText->textCursor().selectedText(), "towel");
    memoWindow.hide();
    find.findNextButton->click();
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_FALSE(memoWindow.isVisible()) << "a match in a text opens no memo";

    find.findAllButton->click();
    FindAllWindow &all = *w.findAllWindow;
    ASSERT_TRUE(all.isVisible());
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < all.matchList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *line = all.matchList->topLevelItem(i);
        lines.push_back({line->text(0).toStdString(), line->text(1).toStdString(), line->text(2).toStdString()});
    }
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"24/12/2026", "Text", "Towel rail"},
                                                            {"23/03/2027", "Memo", "the towel"}}));
    EXPECT_EQ(all.heading->text(), QString::fromUtf8("2 matches of \u201Ctowel\u201D:"));

    QTreeWidgetItem *memoLine = all.matchList->topLevelItem(1);
    // A double-click as the mouse makes it: the press of a click, then the double-click.
    const QPoint at = all.matchList->visualItemRect(memoLine).center();
    QTest::mouseClick(all.matchList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(all.matchList->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(session.ShownDate(), swim);
    EXPECT_TRUE(memoWindow.isVisible());
    EXPECT_EQ(memoWindow.memoText->textCursor().selectedText(), "towel");

    // An entry erased meanwhile leaves the list.
    session.EraseEntry(0);
    EXPECT_EQ(all.matchList->topLevelItemCount(), 1);

    w.close();
    EXPECT_FALSE(all.isVisible());
    EXPECT_TRUE(platform::IniFile(Path("Ivarel.Ini")).ReadBool("Find", "Search memos", false));
    window.reset();
    Start();
    EXPECT_TRUE(window->findDialog->searchMemos->isChecked());
}

} // namespace
} // namespace tessaryn::app
