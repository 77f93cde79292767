// "Go to Date..." (Ctrl+G) in the main window and the four views: a typed date becomes the date
// every window shows; a text that is no date the diary holds gets the error box and the question
// again; Cancel changes nothing.

#include "app/application.h"
#include "app/main_window.h"
#include "platform/month_grid.h"
#include "views/week_view.h"
#include "tests/app/sample_program.h"
#include "tests/session/test_services.h"
#include "tests/views/view_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace tessaryn::views {
namespace {

class GoToDateTest : public test::SampleProgramTest {
protected:
    // The window with the view chosen in the main window, as a person would, and active.
    QMainWindow &Show(ViewChoice view)
    {
        QMainWindow &window = test::ChooseView(program, view);
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        return window;
    }
};

TEST_F(GoToDateTest, CtrlGInEveryWindowShowsTheTypedDate)
{
    const struct {
        ViewChoice view;
        const char *typed;
        QDate date;
    } cases[] = {{ViewChoice::None, "14/03/2027", {2027, 3, 14}},
                 {ViewChoice::Day, "2027-04-02", {2027, 4, 2}},
                 {ViewChoice::Week, "1/5/2027", {2027, 5, 1}},
                 {ViewChoice::Month, " 2027-06-30 ", {2027, 6, 30}},
                 {ViewChoice::Year, "01/01/2030", {2030, 1, 1}}};
    for (const auto &c : cases) {
        QMainWindow &window = Show(c.view);
        const QString shown = session.ShownDate().toString("dd/MM/yyyy");
        // The last item of the Edit menu.
        const QList<QAction *> edit = window.findChild<QMenu *>("editMenu")->actions();
        ASSERT_FALSE(edit.isEmpty()) << c.typed;
        EXPECT_EQ(edit.back()->objectName(), "goToDateAction");
        EXPECT_EQ(edit.back()->text(), "Go to &Date...");

        dialogs.textRequests.clear();
        dialogs.textAnswers = {c.typed};
        QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(dialogs.textRequests.size(), 1u) << c.typed;
        EXPECT_EQ(dialogs.textRequests[0].Title, "Go to Date");
        EXPECT_EQ(dialogs.textRequests[0].Label, "Date (dd/mm/yyyy or yyyy-mm-dd):");
        EXPECT_EQ(dialogs.textRequests[0].Initial, shown.toStdString()); // the shown date offered
        EXPECT_EQ(session.ShownDate(), c.date) << c.typed;
        EXPECT_EQ(program.Main().calendar->SelectedDate(), c.date);
        EXPECT_TRUE(dialogs.shown.empty());
    }
    // The views list the new date: the week of 30 December 2030 runs from Monday 30 December.
    Show(ViewChoice::Week);
    dialogs.textAnswers = {"2030-12-31"};
    QTest::keyClick(&program.WeekView(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(program.WeekView().dayNumberLabels[0]->text(), "30");
    EXPECT_EQ(program.WeekView().dayNumberLabels[6]->text(), "5");
}

TEST_F(GoToDateTest, NoDateGetsTheErrorBoxAndTheQuestionAgain)
{
    QMainWindow &month = Show(ViewChoice::Month);
    const struct {
        const char *typed;
        const char *why;
    } refused[] = {{"31/02/2027", "no such day"},
                   {"2027/03/14", "neither form"},
                   {"14/03/27", "a two-digit year"},
                   {"1969-12-31", "before the diary's first day"},
                   {"06/06/2149", "the day that means no date in the file"}};
    for (const auto &r : refused) {
        dialogs.shown.clear();
        dialogs.textRequests.clear();
        // The text, then Cancel on the question that comes again with it.
        dialogs.textAnswers = {r.typed};
        QTest::keyClick(&month, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(dialogs.shown.size(), 1u) << r.why;
        EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Error);
        EXPECT_EQ(dialogs.shown[0].Text, "\"" + std::string(r.typed) + "\" is not a valid date.");
        ASSERT_EQ(dialogs.textRequests.size(), 2u) << r.why;
        EXPECT_EQ(dialogs.textRequests[1].Initial, r.typed);
        EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24)) << r.why;
        // All of it over the window that asked, whichever the desktop made active meanwhile.
        EXPECT_EQ(dialogs.textRequests[0].Owner, &month);
        EXPECT_EQ(dialogs.shown[0].Owner, &month);
        EXPECT_EQ(dialogs.textRequests[1].Owner, &month);
    }
    EXPECT_EQ(dialogs.Owner(), nullptr); // named for the question alone

    // Put right the second time.
    dialogs.shown.clear();
    dialogs.textAnswers = {"30/02/2027", "28/02/2027"};
    program.MonthView().findChild<QAction *>("goToDateAction")->trigger();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 2, 28));
    EXPECT_TRUE(dialogs.textAnswers.empty());
}

} // namespace
} // namespace tessaryn::views
