// The whole program as the composition root makes it: the captions every window starts with and
// gets, and closing the main window, which ends the program with every other window.

#include "app/application.h"
#include "app/find_dialog.h"
#include "data/diary_store.h"
#include "platform/diary_file.h"
#include "tests/layout_faults.h"
#include "tests/qt_warnings.h"
#include "tests/session/test_services.h"
#include "tests/shown_title.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace tessaryn::app {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string Path(const char *name) const { return dir.filePath(name).toStdString(); }

    // A diary of one entry, written by the project's own writer.
    void WriteDiary(const char *name)
    {
        DiaryEntry entry;
        entry.ItemType = kUntimed;
        entry.ItemDate = test::kTestToday;
        entry.SlotTime = kNoSlot;
        entry.ItemFlags = 0x1B;
        entry.ItemText = "Dentist";
        ASSERT_TRUE(platform::SaveStore(Path(name), {entry, DiaryEntry{}}).Ok);
    }

    void WriteText(const char *name, const char *text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    Application &Start(std::vector<std::string> arguments = {})
    {
        program.emplace(services.Services(), std::move(arguments), Path("Ivarel.Ini"));
        program->Show();
        return *program;
    }

    QTemporaryDir dir;
    test::TestServices services;
    std::optional<Application> program;
};

// The day view's caption at its first size, 562 pixels wide: 56 - 35 = 21 blanks of padding.
std::string DayCaption(const std::string &file)
{
    const std::string padding(21, ' ');
    return " Day View" + padding + "TESSARYN " + padding + " File : " + file;
}

TEST_F(ApplicationTest, CaptionsFromStartUpOn)
{
    WriteDiary("home.ivr");
    WriteText("notes.ivr", "not a diary at all");
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        std::string mainAtStart, dayAtStart; // the day view not opened yet
        std::string fileAfterMove;           // the file name part once the date has moved
    } cases[] = {
        // Until a diary is loaded or saved, or the date moves, the windows keep their own captions.
        {"no diary named", {}, "No File", "Day View", ""},
        {"a diary that is there", {Path("home.ivr")}, "December 24, 2026    home.ivr", DayCaption("home.ivr"),
         "home.ivr"},
        // The name is kept to save to, though nothing was loaded from it.
        {"a name with no file yet", {Path("new.ivr")}, "No File", "Day View", "new.ivr"},
        {"a file that is not a diary", {Path("notes.ivr")}, "No File", "Day View", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services.dialogs.shown.clear();
        Application &p = Start(c.arguments);
        EXPECT_EQ(test::ShownTitle(p.Main()), c.mainAtStart);
        EXPECT_EQ(test::ShownTitle(p.DayView()), c.dayAtStart);

        p.Main().NextMonth();
        EXPECT_EQ(test::ShownTitle(p.Main()), "January 24, 2027    " + c.fileAfterMove);
        EXPECT_EQ(test::ShownTitle(p.DayView()), DayCaption(c.fileAfterMove));
        p.Main().saveConfigurationAction->setChecked(false);
        p.Main().close();
    }
}

TEST_F(ApplicationTest, OpeningTheDayViewRefreshesTheCaptions)
{
    Application &p = Start();
    p.Main().viewDayAction->trigger();
    ASSERT_TRUE(p.DayView().isVisible());
    EXPECT_EQ(test::ShownTitle(p.DayView()), DayCaption(""));
    EXPECT_EQ(test::ShownTitle(p.Main()), "December 24, 2026    ");
}

// Every window whose caption names the diary marks its unsaved changes after the caption: a
// change, a backup restored in its place; Undo back to the saved diary and a save take the mark
// away. Qt is never left without the place for the mark.
TEST_F(ApplicationTest, TheCaptionsMarkUnsavedChanges)
{
    const test::QtWarnings warnings;
    WriteDiary("home.ivr");
    Application &p = Start({Path("home.ivr")});
    p.Main().viewDayAction->trigger();
    const std::string main = "December 24, 2026    home.ivr";
    auto expectMarked = [&](bool marked, const char *when) {
        SCOPED_TRACE(when);
        const std::string mark = marked ? "*" : "";
        EXPECT_EQ(test::ShownTitle(p.Main()), main + mark);
        EXPECT_EQ(test::ShownTitle(p.DayView()), DayCaption("home.ivr") + mark);
        for (QWidget *view : std::initializer_list<QWidget *>{&p.WeekView(), &p.MonthView(), &p.YearView()}) {
            const std::string shown = test::ShownTitle(*view);
            EXPECT_NE(shown.find("File : home.ivr"), std::string::npos) << shown;
            EXPECT_EQ(shown.ends_with("home.ivr" + mark), true) << shown;
        }
    };
    expectMarked(false, "as loaded");
    test::ChangeEntry(p.Session(), 0, [](DiaryEntry &e) { e.ItemText = "Dentist at nine"; });
    expectMarked(true, "changed");
    p.Session().UndoStack().undo();
    expectMarked(false, "undone to the saved diary");
    p.Session().UndoStack().redo();
    p.Main().saveAction->trigger(); // keeps the loaded version as a backup
    expectMarked(false, "saved");
    services.dialogs.listAnswers = {0};
    p.Main().restoreBackupAction->trigger();
    ASSERT_EQ(p.Session().Store().Entries[0].ItemText, "Dentist");
    expectMarked(true, "a backup restored");
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    p.Main().saveConfigurationAction->setChecked(false);
    services.dialogs.yesNoAnswers = {false}; // leave without saving
    p.Main().close();
}

// Runs the event loop as main() does, with `act` as its first event; its exit code, or 1 when it
// was still running a few seconds later.
int RunEventLoop(const std::function<void()> &act)
{
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(3000);
    QTimer::singleShot(0, act);
    return QApplication::exec();
}

TEST_F(ApplicationTest, ClosingTheMainWindowEndsTheProgramWithEveryWindow)
{
    struct Case {
        const char *name;
        void (*close)(MainWindow &);
    } cases[] = {
        {"File > Quit", [](MainWindow &w) { w.quitAction->trigger(); }},
        {"the window's close button", [](MainWindow &w) { w.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Application &p = Start();
        p.Main().viewDayAction->trigger();
        ASSERT_TRUE(p.DayView().isVisible());

        EXPECT_EQ(RunEventLoop([&] { c.close(p.Main()); }), 0);
        EXPECT_FALSE(p.Main().isVisible());
        EXPECT_FALSE(p.DayView().isVisible());
        EXPECT_TRUE(QFile::exists(dir.filePath("Ivarel.Ini")));
        QFile::remove(dir.filePath("Ivarel.Ini"));
    }
}

TEST_F(ApplicationTest, AnAbandonedCloseLeavesEveryWindowOpen)
{
    Application &p = Start();
    p.Main().viewDayAction->trigger();
    p.Session().MarkUnsaved();
    services.dialogs.yesNoAnswers = {true}; // save the changes, then cancel the save dialog
    services.dialogs.saveAnswers = {std::nullopt};

    EXPECT_FALSE(p.Main().close());
    EXPECT_TRUE(p.Main().isVisible());
    EXPECT_TRUE(p.DayView().isVisible());
    EXPECT_EQ(p.Session().View(), ViewChoice::Day);
    EXPECT_TRUE(p.Session().HasUnsavedChanges());
    // The configuration is not written by a close that did not happen (the alarm scan keeps
    // only its own section there).
    QFile ini(dir.filePath("Ivarel.Ini"));
    EXPECT_FALSE(ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[Main Window]"));
}

// The keys a person reaches each command with: in every menu of every window no two items share
// an access key, and in every window no key is bound to two commands (items, buttons, menus).
TEST_F(ApplicationTest, EveryKeyOfEveryWindowReachesOneCommand)
{
    Application &p = Start({TESSARYN_SOURCE_DIR "/examples/sample.ivr"});
    // The documented captions of the main window's Options menu share T; Alt+O, T then goes to
    // each of the two in turn, and Enter chooses.
    const std::set<std::string> documentedPair{"&Tool Bar", "S&tatistics"};
    auto walkMenu = [&](auto &self, const QString &where, const QList<QAction *> &actions) -> void {
        std::map<QKeySequence, std::string> keys;
        for (QAction *action : actions) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const std::string text = action->text().toStdString();
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            if (key.isEmpty())
                ADD_FAILURE() << where.toStdString() << ": \"" << text << "\" has no access key";
            else if (const auto [at, added] = keys.emplace(key, text);
                     !added && !(documentedPair.contains(at->second) && documentedPair.contains(text)))
                ADD_FAILURE() << where.toStdString() << ": \"" << at->second << "\" and \"" << text
                              << "\" share " << key.toString().toStdString();
            if (QMenu *menu = action->menu(); menu != nullptr && action->objectName() != "openRecentAction")
                self(self, where + " > " + action->text(), menu->actions());
        }
    };
    QWidget *windows[] = {&p.Main(),      &p.DayView(),       &p.WeekView(),   &p.MonthView(),
                          &p.YearView(),  &p.Editor(),        &p.Occurrences(), &p.RepeatSave(),
                          &p.RepeatErase(), &p.DatePicker(),  &p.Memo(),       &p.Alarm(),
                          &p.MissedAlarms(), p.Main().findDialog};
    for (QWidget *window : windows) {
        const QString name = window->objectName();
        if (auto *main = qobject_cast<QMainWindow *>(window))
            walkMenu(walkMenu, name, main->menuBar()->actions());
        // Every key a command of this window answers to, from anywhere in it.
        std::map<QKeySequence, std::string> bound;
        auto bind = [&](const QKeySequence &key, const QString &command) {
            if (key.isEmpty())
                return;
            if (const auto [at, added] = bound.emplace(key, command.toStdString()); !added)
                ADD_FAILURE() << name.toStdString() << ": " << key.toString().toStdString() << " is bound to \""
                              << at->second << "\" and to \"" << command.toStdString() << "\"";
        };
        std::set<QAction *> seen;
        for (QAction *action : window->findChildren<QAction *>()) {
            if (!seen.insert(action).second || action->menu() != nullptr)
                continue;
            for (const QKeySequence &key : action->shortcuts())
                bind(key, action->text());
        }
        if (auto *main = qobject_cast<QMainWindow *>(window))
            for (QAction *title : main->menuBar()->actions())
                bind(QKeySequence::mnemonic(title->text()), title->text());
        for (QShortcut *shortcut : window->findChildren<QShortcut *>())
            bind(shortcut->key(), shortcut->objectName().isEmpty() ? shortcut->key().toString() : shortcut->objectName());
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (button->window() == window)
                bind(button->shortcut(), button->text());
    }
    p.Main().saveConfigurationAction->setChecked(false);
    p.Main().close();
}

// Every window of the program shows every caption whole and every control in its place, with
// the sample diary, at the sizes it can take.
TEST_F(ApplicationTest, EveryWindowShowsItsCaptionsWhole)
{
    Application program(services.Services(), {TESSARYN_SOURCE_DIR "/examples/sample.ivr"}, Path("Ivarel.Ini"));
    program.Show();
    auto check = [](QWidget &window, const std::string &name) {
        window.show();
        QApplication::processEvents();
        for (const std::string &fault : test::LayoutFaults(window))
            ADD_FAILURE() << name << ": " << fault;
    };
    check(program.Main(), "main window");
    check(*program.Main().findDialog, "find dialog");
    program.Main().findDialog->hide();
    for (int view = 1; view <= 4; ++view) {
        program.Main().SelectView(view);
        QWidget *shown = QApplication::activeWindow();
        for (QWidget *window : std::initializer_list<QWidget *>{&program.DayView(), &program.WeekView(),
                                                               &program.MonthView(), &program.YearView()})
            if (window->isVisible())
                shown = window;
        ASSERT_NE(shown, nullptr);
        check(*shown, "view " + std::to_string(view));
        if (shown->minimumSize() != shown->maximumSize()) {
            for (const QSize size : {shown->minimumSize(), shown->maximumSize()}) {
                shown->resize(size);
                check(*shown, "view " + std::to_string(view) + " resized");
            }
        }
    }
    program.Main().largeFontsAction->trigger(); // the month view's other size
    program.Main().SelectView(3);
    check(program.MonthView(), "month view, the other size");
    program.Main().SelectView(0);
    check(program.MissedAlarms(), "missed alarms");
}

} // namespace
} // namespace tessaryn::app
