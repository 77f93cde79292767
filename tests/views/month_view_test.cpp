// The month view driven as a person would, on a small diary with a fixed clock.

#include "app/application.h"
#include "app/main_window.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "editor/entry_editor.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "views/month_view.h"
#include "tests/views/view_fixtures.h"
#include "tests/views/view_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tessaryn::views {
namespace {

using test::Lines;
using test::LinesOf;

int Day(int year, unsigned month, unsigned day)
{
    return DaysSinceEpoch(std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day});
}

using test::Entry;
using test::Timed;

// December 2026: the 1st is a Tuesday, so the 24th is cell 25.
std::vector<DiaryEntry> DecemberDiary()
{
    const int christmasEve = Day(2026, 12, 24);
    DiaryEntry choir = Entry(kUntimed, Day(2026, 11, 5), "Choir"); // every Thursday
    choir.ItemFlags &= static_cast<std::uint8_t>(~0x01);
    choir.RepeatInfo.RepeatKind = kWeekly;
    choir.RepeatInfo.RepeatEnd = kNoDate;
    choir.RepeatInfo.RepeatDays = {static_cast<char>(1 << 3), 0};
    choir.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(Day(2026, 12, 17))};
    DiaryEntry crossed = Entry(kUntimed, christmasEve, "crossed out");
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    std::vector<DiaryEntry> entries = {Timed(christmasEve, 9 * 60 + 30, "Dentist"),
                                       Entry(kUntimed, christmasEve, "wrap presents"),
                                       crossed,
                                       Entry(kTodo, christmasEve, "todo"),
                                       Entry(kAnniversary, Day(2026, 12, 25), "Christmas"),
                                       Timed(Day(2026, 12, 31), 23 * 60, "Party"),
                                       choir};
    entries.emplace_back();
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

class MonthViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::LoadEntries(session, DecemberDiary());
        session.SetLargeFonts(false);
        month = std::make_unique<MonthView>(session);
        ShowMonth();
        QApplication::setActiveWindow(month.get());
    }

    void ShowMonth() { test::ShowView(session, ViewChoice::Month, *month); }

    std::vector<int> WeekNumbersShown() const
    {
        std::vector<int> weeks;
        for (int row = 0; row < month->weekNumbers->count(); ++row)
            if (month->weekNumbers->item(row)->text() != " ")
                weeks.push_back(month->weekNumbers->item(row)->text().toInt());
        return weeks;
    }

    std::vector<int> RedCells() const
    {
        std::vector<int> red;
        for (int cell = 1; cell <= MonthView::kCells; ++cell)
            if (month->DayLabel(cell)->palette().color(QPalette::WindowText) == QColor(Qt::red))
                red.push_back(cell);
        return red;
    }

    test::TestServices services;
    session::Session session{services.Services()};
    std::unique_ptr<MonthView> month;
};

TEST_F(MonthViewTest, CellsAndWeekNumbersOfAMonth)
{
    struct Case {
        const char *name;
        QDate date;
        int firstCell, lastCell;
        std::vector<int> weeks;
    } cases[] = {
        {"1st on a Monday", QDate(2026, 6, 15), 1, 30, {23, 24, 25, 26, 27, 28}},
        {"1st on a Sunday, 31 days to the last cell", QDate(2026, 3, 31), 7, 37, {9, 10, 11, 12, 13, 14}},
        {"28-day February from a Monday: four rows, six numbers", QDate(2027, 2, 1), 1, 28, {5, 6, 7, 8, 9, 10}},
        {"January from a Friday: the first row is last year's week 53", QDate(2021, 1, 8), 5, 35, {53, 1, 2, 3, 4, 5}},
    };
    const QColor offMonth = month->palette().color(QPalette::ToolTipBase);
    ASSERT_NE(offMonth, QColor(Qt::white));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session.SetShownDate(c.date);
        month->FillMonth();
        for (int cell = 1; cell <= MonthView::kCells; ++cell) {
            SCOPED_TRACE(cell);
            const bool inMonth = cell >= c.firstCell && cell <= c.lastCell;
            EXPECT_EQ(month->DayLabel(cell)->text(), inMonth ? QString::number(cell - c.firstCell + 1) : QString());
            EXPECT_EQ(month->CellList(cell)->isEnabled(), inMonth);
            const QColor colour = inMonth ? QColor(Qt::white) : offMonth;
            EXPECT_EQ(month->DayLabel(cell)->palette().color(QPalette::Window), colour);
            EXPECT_EQ(month->CellList(cell)->palette().color(QPalette::Base), colour);
        }
        // Exactly the shown day is red, and its list has the focus.
        const int shownCell = c.firstCell + c.date.day() - 1;
        EXPECT_EQ(RedCells(), std::vector<int>{shownCell});
        EXPECT_EQ(QApplication::focusWidget(), month->CellList(shownCell));
        EXPECT_EQ(WeekNumbersShown(), c.weeks);
        // Each number sits level with its row of cells, one line a week.
        ASSERT_EQ(month->weekNumbers->count(), 6);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(month->weekNumbers->visualItemRect(month->weekNumbers->item(row)).top(), 59 * row);
    }
    EXPECT_EQ(month->dateCaption->text().toStdString(), "January 2021");
}

TEST_F(MonthViewTest, CellsListTheirDaysActiveEntriesAsPlainText)
{
    session.SetShownDate(QDate(2026, 12, 24));
    session.SetView(ViewChoice::None); // to-dos stay out of the month even when no view is chosen
    month->FillMonth();
    EXPECT_EQ(month->dateCaption->text().toStdString(), "December 2026");
    // A timed line starts with its time, any other with three blanks; the crossed-out entry and
    // the to-do are not there; the lines are sorted by their text.
    EXPECT_EQ(LinesOf(month->CellList(25)), (Lines{"    Choir", "    wrap presents", "09:30 Dentist"}));
    EXPECT_EQ(LinesOf(month->CellList(26)), (Lines{"    Christmas"}));
    EXPECT_EQ(LinesOf(month->CellList(32)), (Lines{"    Choir", "23:00 Party"}));
    // The weekly entry on every Thursday but its disabled date.
    for (int cell : {4, 11, 25, 32})
        EXPECT_EQ(LinesOf(month->CellList(cell)).front(), "    Choir") << cell;
    EXPECT_TRUE(LinesOf(month->CellList(18)).empty());
    EXPECT_EQ(month->CellList(25)->Line(2)->Item.EntryIndex, 0u);
    // A fill starts again from the store.
    test::ChangeEntry(session, 1, [](DiaryEntry &e) { e.ItemText = "wrap the presents"; });
    month->FillMonth();
    EXPECT_EQ(LinesOf(month->CellList(25)), (Lines{"    Choir", "    wrap the presents", "09:30 Dentist"}));
}

TEST_F(MonthViewTest, NormalAndLargeLayouts)
{
    struct Case {
        bool large;
        QSize window;
        int W, P;
        QPoint caption;
        int stripLeft, stripWidth;
        int weekTop, weekPoints;
        const char *listFont;
        int listPoints;
    } cases[] = {
        {true, {913, 506}, 124, 69, {28, 8}, 347, 272, 72, 11, "Arial", 8},
        {false, {779, 446}, 104, 59, {5, 5}, 291, 228, 60, 9, "small fonts", 7},
    };
    QSignalSpy captions(month.get(), &MonthView::captionsOutdated);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.large ? "large" : "normal");
        session.SetLargeFonts(c.large);
        EXPECT_EQ(month->size(), c.window);
        for (int cell : {1, 9, 37}) {
            const int b = (cell - 1) % 7;
            const int r = (cell - 1) / 7;
            EXPECT_EQ(month->CellFrame(cell)->geometry(), QRect(32 + c.W * b, 40 + c.P * r, c.W + 1, c.P + 1));
            EXPECT_EQ(month->CellList(cell)->geometry(), QRect(33 + c.W * b, 54 + c.P * r, c.W - 1, c.P - 14));
            EXPECT_EQ(month->DayLabel(cell)->geometry(), QRect(33 + c.W * b, 41 + c.P * r, c.W - 2, 13));
        }
        EXPECT_EQ(month->CellList(1)->font().family().toStdString(), c.listFont);
        EXPECT_EQ(month->CellList(1)->font().pointSize(), c.listPoints);
        EXPECT_EQ(month->dayHeadings[6]->geometry(), QRect(32 + 6 * c.W, 12, c.W, 24));
        EXPECT_EQ(month->titlePanel->geometry(), QRect(33 + 2 * c.W, 5 * c.P + 41, 5 * c.W, c.P));
        EXPECT_EQ(month->dateCaption->geometry(), QRect(c.caption, QSize(262, 47)));
        EXPECT_EQ(month->buttonStrip->geometry(), QRect(c.stripLeft, c.caption.y(), c.stripWidth, 52));
        EXPECT_EQ(month->weekNumbers->geometry(), QRect(8, c.weekTop, 19, 385));
        EXPECT_EQ(month->weekNumbers->font().pointSize(), c.weekPoints);
        // Every button lies inside the strip, clear of the others.
        const QRect strip = month->buttonStrip->rect();
        const QPushButton *buttons[] = {month->cancelButton, month->todayButton};
        for (const QPushButton *button : buttons)
            EXPECT_TRUE(strip.contains(button->geometry())) << button->objectName().toStdString();
        EXPECT_TRUE(strip.contains(month->nextMonthButton->geometry()));
        EXPECT_LT(month->todayButton->geometry().right(), month->previousMonthButton->x());
        // The week numbers follow the new row height once the month is filled again.
        month->FillMonth();
        EXPECT_EQ(month->weekNumbers->visualItemRect(month->weekNumbers->item(5)).top(), 5 * c.P);
    }
    EXPECT_EQ(captions.count(), 2); // the caption padding follows the width
}

TEST_F(MonthViewTest, MovingByMonthsKeepsTheDayOrTheMonthsLastDay)
{
    struct Case {
        const char *name;
        QDate from;
        std::function<void()> move;
        QDate to;
    } cases[] = {
        {"right arrow from 31 January", QDate(2026, 1, 31), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); }, QDate(2026, 2, 28)},
        {"next month from 31 January of a leap year", QDate(2028, 1, 31), [&] { month->nextMonthButton->click(); }, QDate(2028, 2, 29)},
        {"left arrow from 31 March", QDate(2026, 3, 31), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); }, QDate(2026, 2, 28)},
        {"previous month from 31 May", QDate(2026, 5, 31), [&] { month->previousMonthButton->click(); }, QDate(2026, 4, 30)},
        {"right arrow from 31 December", QDate(2026, 12, 31), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); }, QDate(2027, 1, 31)},
        {"space outside a day's list goes to today", QDate(2027, 3, 31), [&] {
            QWidget *list = QApplication::focusWidget();
            list->clearFocus();
            QTest::keyClick(month.get(), Qt::Key_Space);
            list->setFocus();
        }, QDate(2026, 12, 24)},
        {"Today", QDate(2020, 1, 1), [&] { month->todayButton->click(); }, QDate(2026, 12, 24)},
    };
    QApplication::setActiveWindow(month.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session.SetShownDate(c.from);
        month->FillMonth();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        c.move();
        EXPECT_EQ(session.ShownDate(), c.to);
        // The window lists the new month at once.
        EXPECT_EQ(month->dateCaption->text(), QLocale(QLocale::English).toString(c.to, "MMMM yyyy"));
        EXPECT_EQ(RedCells(), std::vector<int>{month->CellOfDay(c.to.day())});
    }
    QSignalSpy findNext(month.get(), &MonthView::findNextRequested);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(findNext.count(), 1);
}

TEST_F(MonthViewTest, PressingInACellSelectsItsDayWithoutRefilling)
{
    session.SetShownDate(QDate(2026, 12, 24));
    month->FillMonth();
    QApplication::setActiveWindow(month.get());
    QSignalSpy filled(month->CellList(32)->model(), &QAbstractItemModel::modelReset);
    QTest::mouseClick(month->CellList(32)->viewport(), Qt::LeftButton, {}, {10, 5});
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 31));
    EXPECT_EQ(RedCells(), std::vector<int>{32});
    EXPECT_EQ(filled.count(), 0);
    // A cell outside the month has no day to select.
    QTest::mouseClick(month->CellList(36)->viewport(), Qt::LeftButton, {}, {10, 5});
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 31));
    EXPECT_EQ(RedCells(), std::vector<int>{32});
}

TEST_F(MonthViewTest, MenuAndCancel)
{
    QSignalSpy added(month.get(), &MonthView::newEntryRequested);
    month->addTimedAction->trigger();
    month->addUntimedAction->trigger();
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added[0][0].value<EntryKind>(), EntryKind::Timed);
    EXPECT_EQ(added[1][0].value<EntryKind>(), EntryKind::Untimed);

    QTest::mouseClick(month->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(month->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
    ShowMonth();
    month->close();
    EXPECT_FALSE(month->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
}

// The whole program: the main window shows the month view and the editor opens from it.
class MonthViewProgramTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::TestServices services;
    app::Application program{services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
    MonthView &month = program.MonthView();
};

TEST_F(MonthViewProgramTest, ChosenInTheMainWindowWithItsCaption)
{
    program.Show();
    test::LoadEntries(session, DecemberDiary());
    program.Main().viewButtons[3]->click();
    ASSERT_TRUE(month.isVisible());
    EXPECT_EQ(LinesOf(month.CellList(26)), (Lines{"    Christmas"}));
    const std::string title = month.windowTitle().toStdString();
    EXPECT_EQ(title.rfind(" Month View", 0), 0u) << title;
    EXPECT_NE(title.find("TESSARYN"), std::string::npos) << title;
    // The main window's month steppers refill the view.
    program.Main().NextMonth();
    EXPECT_EQ(month.dateCaption->text().toStdString(), "January 2027");
    month.CloseView();
    EXPECT_TRUE(program.Main().viewButtons[0]->isChecked());
}

TEST_F(MonthViewProgramTest, ADoubleClickOpensTheEditorOnTheLinesRecord)
{
    program.Show();
    test::LoadEntries(session, DecemberDiary());
    session.SetShownDate(QDate(2026, 12, 1));
    program.Main().SelectView(3);
    EntryList *christmasEve = month.CellList(25);
    ASSERT_EQ(christmasEve->count(), 3);
    std::string text;
    bool hidden = false;
    services.dialogs.modalAnswers.push_back([&] {
        editor::EntryEditor &editor = program.Editor();
        text = editor.entryText->toPlainText().toStdString();
        hidden = !month.isVisible();
        editor.cancelButton->click();
    });
    // A double-click is a press, a release and the double-click (QTest sends the last alone).
    auto doubleClick = [](QWidget *list, QPoint at) {
        QTest::mouseClick(list, Qt::LeftButton, {}, at);
        QTest::mouseDClick(list, Qt::LeftButton, {}, at);
    };
    const QRect line = christmasEve->LineRect(2); // "09:30 Dentist"
    doubleClick(christmasEve->viewport(), line.center());
    EXPECT_EQ(text, "Dentist");
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(month.isVisible());
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_EQ(month.DayLabel(25)->palette().color(QPalette::WindowText), QColor(Qt::red));

    // A day without lines gives the double-click nothing to open.
    const std::size_t runs = services.dialogs.modalRuns.size();
    doubleClick(month.CellList(18)->viewport(), {10, 5});
    EXPECT_EQ(services.dialogs.modalRuns.size(), runs);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 17));
}

} // namespace
} // namespace tessaryn::views
