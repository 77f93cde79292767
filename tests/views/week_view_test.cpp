// The week view driven as a person would, on a small diary and on the sample, with a fixed clock.

#include "views/week_view.h"

#include "app/application.h"
#include "data/diary_store.h"
#include "engine/day_listing.h"
#include "engine/view_targets.h"
#include "examples/sample_diary.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "tests/day_numbers.h"
#include "tests/session/test_services.h"
#include "tests/views/view_fixtures.h"
#include "tests/views/view_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>

namespace tessaryn::views {
namespace {

using test::Day;

const std::uint16_t kToday = test::kTestToday; // Thursday 24 December 2026
const QColor kInactiveBorder(192, 192, 192);

using test::Entry;
using test::Timed;

// The records in the shape loading gives them: RecordIndex set, an empty slot at the end.
std::vector<DiaryEntry> Indexed(std::vector<DiaryEntry> entries)
{
    entries.emplace_back();
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

std::vector<DiaryEntry> SmallDiary()
{
    DiaryEntry anniversary = Entry(kAnniversary, kToday - 2 - 365, "Anna");
    anniversary.ItemFlags = 0x1A; // repeats yearly
    anniversary.RepeatInfo.RepeatKind = kYearly;
    anniversary.RepeatInfo.RepeatEnd = kNoDate;
    anniversary.AnniBaseYear = 1990;
    anniversary.AnniDisplay = 3;
    DiaryEntry crossed = Entry(kUntimed, kToday - 1, "cancelled");
    crossed.ItemFlags = 0x19;
    DiaryEntry bold = Timed(kToday, 8 * 60, "Breakfast with the whole family and friends");
    bold.TextStyle = 0x01;
    DiaryEntry erased = Entry(kUntimed, kToday, "erased");
    erased.ItemType = 0;
    DiaryEntry memo = Timed(kToday, 9 * 60 + 30, "B call");
    memo.ItemFlags = 0x0B;
    memo.MemoText = std::string(14, '\0') + "notes";
    return Indexed({Timed(kToday - 3, 14 * 60, "Late meeting"), memo,
                    Timed(kToday, 9 * 60 + 30, "a call"), bold, Entry(kUntimed, kToday, "walk"), anniversary,
                    crossed, erased, Entry(kTodo, kToday + 1, "todo friday"), Entry(kUntimed, kToday + 3, "sunday"),
                    Entry(kUntimed, Day(2027, 3, 31), "end of March"), Entry(kUntimed, Day(2027, 4, 1), "first of April")});
}

using test::Lines;
using test::LinesOf;

class WeekViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::LoadEntries(session, SmallDiary());
        week = std::make_unique<WeekView>(session);
        ShowWeek();
    }

    void ShowWeek() { test::ShowView(session, ViewChoice::Week, *week); }

    EntryList *List(int day) const { return week->dayLists[static_cast<std::size_t>(day - 1)]; }
    QLabel *Number(int day) const { return week->dayNumberLabels[static_cast<std::size_t>(day - 1)]; }
    static QColor Colour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

    test::TestServices services;
    session::Session session{services.Services()};
    std::unique_ptr<WeekView> week;
};

TEST_F(WeekViewTest, ShowsTheWeekOfTheShownDate)
{
    struct Case {
        QDate shown;
        QDate monday;
        const char *title;
        const char *week;
    } cases[] = {
        {QDate(2026, 12, 27), QDate(2026, 12, 21), "December 2026", "52"}, // a Sunday: six days back
        {QDate(2026, 12, 21), QDate(2026, 12, 21), "December 2026", "52"}, // a Monday starts its week
        {QDate(2026, 12, 30), QDate(2026, 12, 28), "Dec/Jan 2027", "53"},
        {QDate(2024, 12, 30), QDate(2024, 12, 30), "Dec/Jan 2025", "53"},
        {QDate(2024, 1, 1), QDate(2024, 1, 1), "January 2024", "1"},
        {QDate(2023, 1, 1), QDate(2022, 12, 26), "Dec/Jan 2023", "52"},
        {QDate(2027, 4, 1), QDate(2027, 3, 29), "Mar/Apr 2027", "13"},
    };
    const char *names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toString(Qt::ISODate).toStdString());
        session.SetShownDate(c.shown);
        week->FillWeek();
        EXPECT_EQ(week->dateCaption->text().toStdString(), c.title);
        EXPECT_EQ(week->weekNumber->text().toStdString(), c.week);
        for (int day = 1; day <= 7; ++day) {
            const QDate date = c.monday.addDays(day - 1);
            EXPECT_EQ(week->ColumnDate(day - 1), date);
            EXPECT_EQ(week->dayNameLabels[static_cast<std::size_t>(day - 1)]->text().toStdString(), names[day - 1]);
            EXPECT_EQ(Number(day)->text(), QString::number(date.day()));
            // Only the shown date's number is white; its list has the focus.
            EXPECT_EQ(Colour(Number(day)), date == c.shown ? QColor(Qt::white) : kInactiveBorder) << day;
        }
        EXPECT_EQ(week->focusWidget(), List(c.shown.dayOfWeek()));
    }
}

TEST_F(WeekViewTest, ListsEachDaySortedWithTodosOnRequest)
{
    EXPECT_EQ(LinesOf(List(1)), (Lines{"14:00 Late meeting"}));
    EXPECT_EQ(LinesOf(List(2)), (Lines{"    Anna"}));
    EXPECT_EQ(LinesOf(List(3)), (Lines{"    cancelled"})); // crossed out, still listed here
    EXPECT_EQ(LinesOf(List(4)), (Lines{"    walk", "08:00 Breakfast with the whole family and friends", "09:30 a call",
                                       "09:30 B call"}));
    EXPECT_TRUE(LinesOf(List(5)).empty());
    EXPECT_EQ(LinesOf(List(7)), (Lines{"    sunday"}));
    EXPECT_EQ(List(2)->Line(0)->Item.LineNote, " (1990,36 years)");
    EXPECT_EQ(List(4)->Line(2)->Item.LineNote, "09:30-10:30 ");

    week->showTodosAction->trigger();
    EXPECT_TRUE(week->showTodosAction->isChecked());
    EXPECT_TRUE(session.WeekShowTodos());
    EXPECT_EQ(LinesOf(List(5)), (Lines{"    todo friday"}));
    week->showTodosAction->trigger();
    EXPECT_FALSE(session.WeekShowTodos());
    EXPECT_TRUE(LinesOf(List(5)).empty());
}

// Another diary taking the place of the one shown (opened, or read again from disk) is listed at
// once by a view that is open.
TEST_F(WeekViewTest, AnOpenViewListsTheDiaryThatReplacesIt)
{
    ASSERT_TRUE(week->isVisible());
    test::LoadEntries(session, Indexed({Entry(kUntimed, kToday, "read again")}));
    EXPECT_EQ(LinesOf(List(4)), (Lines{"    read again"}));
    EXPECT_TRUE(LinesOf(List(1)).empty());
}

// Every week of the sample around the turn of the year, with and without to-dos: each list holds
// what the day listing gives its date, in the order the sorted lists keep.
TEST_F(WeekViewTest, ListsWhatTheDayListingGivesEachDate)
{
    test::LoadEntries(session, examples::SampleEntries());
    class Collect : public FinishedLineSink {
    public:
        void AddFinishedLine(LineList, int, std::string line, DayItem item) override { lines.emplace_back(line, item); }
        std::vector<std::pair<std::string, DayItem>> lines;
    };
    int listed = 0;
    for (bool todos : {false, true}) {
        session.SetWeekShowTodos(todos);
        for (QDate shown = QDate(2026, 11, 30); shown < QDate(2027, 2, 8); shown = shown.addDays(7)) {
            session.SetShownDate(shown);
            week->FillWeek();
            for (int day = 1; day <= 7; ++day) {
                const QDate date = week->ColumnDate(day - 1);
                Collect expected;
                ListDayEntries(session.Store().Entries, WeekTarget(platform::ToYmd(date)), platform::ToYmd(date),
                               session.MakeListContext(), expected);
                std::stable_sort(expected.lines.begin(), expected.lines.end(),
                                 [](const auto &a, const auto &b) { return LineTextLess(a.first, b.first); });
                ASSERT_EQ(List(day)->count(), static_cast<int>(expected.lines.size())) << date.toString().toStdString();
                for (int row = 0; row < List(day)->count(); ++row) {
                    EXPECT_EQ(List(day)->Line(row)->Line, expected.lines[static_cast<std::size_t>(row)].first);
                    EXPECT_EQ(List(day)->Line(row)->Item, expected.lines[static_cast<std::size_t>(row)].second);
                }
                listed += List(day)->count();
            }
        }
    }
    EXPECT_GT(listed, 20);
}

TEST_F(WeekViewTest, MovesByWholeWeeksKeepingTheWeekday)
{
    QApplication::setActiveWindow(week.get());
    QTest::keyClick(List(4), Qt::Key_Right);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 31));
    EXPECT_EQ(week->dateCaption->text().toStdString(), "Dec/Jan 2027");
    QTest::keyClick(List(4), Qt::Key_Left);
    QTest::keyClick(List(4), Qt::Key_Left);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 17));
    QTest::mouseClick(week->nextWeekButton, Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_EQ(LinesOf(List(1)), (Lines{"14:00 Late meeting"}));
    QTest::mouseClick(week->previousWeekButton, Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 17));
    EXPECT_TRUE(LinesOf(List(1)).empty());

    // Space goes back to today and asks for the chosen view to be listed again; F3 asks for the
    // next find.
    QSignalSpy refills(&session, &session::Session::refillRequested);
    QSignalSpy findNext(week.get(), &WeekView::findNextRequested);
    // (from outside a day's list: in a list Space selects the line)
    List(4)->clearFocus();
    QTest::keyClick(week.get(), Qt::Key_Space);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_EQ(refills.count(), 1);
    QTest::keyClick(List(4), Qt::Key_F3);
    EXPECT_EQ(findNext.count(), 1);
}

// A keyboard alone picks a day and opens a line: Tab and Shift+Tab go from day to day in the
// week's order, taking the day as a press would, and Enter opens the selected line.
TEST_F(WeekViewTest, TabPicksADayAndEnterOpensALine)
{
    QApplication::setActiveWindow(week.get());
    session.SetShownDate(QDate(2026, 12, 22)); // Tuesday
    week->FillWeek();
    week->Focus();
    ASSERT_EQ(QApplication::focusWidget(), List(2));
    QTest::keyClick(List(2), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), List(3));
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 23));
    QTest::keyClick(List(3), Qt::Key_Tab);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    QTest::keyClick(List(4), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), List(3));
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 23));

    // The day Tab lands on has its first line selected: Enter opens it.
    QTest::keyClick(List(3), Qt::Key_Tab);
    QSignalSpy opened(week.get(), &WeekView::entryOpened);
    ASSERT_EQ(List(4)->currentIndex().row(), 0);
    QTest::keyClick(List(4), Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    ASSERT_NE(List(4)->SelectedLine(), nullptr);
    const DayItem &item = List(4)->SelectedLine()->Item;
    EXPECT_EQ(opened.at(0).at(0).value<session::OpenedEntry>(), (session::OpenedEntry{item.EntryIndex, item.EntryType}));
}

TEST_F(WeekViewTest, PressingAListSelectsItsDayWithoutListingTheWeekAgain)
{
    QApplication::setActiveWindow(week.get());
    session.SetShownDate(QDate(2027, 4, 1));
    week->FillWeek();
    ASSERT_EQ(LinesOf(List(3)), (Lines{"    end of March"}));
    // Changed while the view is hidden: not shown until the week is listed again.
    week->hide();
    test::ChangeEntry(session, 10, [](DiaryEntry &e) { e.ItemText = "changed"; });
    week->show();
    QApplication::setActiveWindow(week.get());

    QTest::mouseClick(List(3)->viewport(), Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_EQ(session.ShownDate(), QDate(2027, 3, 31));
    EXPECT_EQ(Colour(Number(3)), QColor(Qt::white));
    EXPECT_EQ(Colour(Number(4)), kInactiveBorder);
    EXPECT_EQ(LinesOf(List(3)), (Lines{"    end of March"}));
    EXPECT_EQ(week->dateCaption->text().toStdString(), "Mar/Apr 2027");
    ASSERT_NE(List(3)->SelectedLine(), nullptr);

    // Pressing another day's list leaves no line selected in the one before.
    QTest::mouseClick(List(4)->viewport(), Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(session.ShownDate(), QDate(2027, 4, 1));
    EXPECT_EQ(List(3)->SelectedLine(), nullptr);
    EXPECT_EQ(Colour(Number(3)), kInactiveBorder);
}

TEST_F(WeekViewTest, DrawsTheLinesAndFitsTheExtent)
{
    week->resize(week->maximumSize());
    QApplication::setActiveWindow(week.get());
    List(4)->setFocus();
    List(4)->setCurrentRow(3); // "09:30 B call"
    // The lists lay their lines out at the event loop's next turn; the pictures want them now.
    for (int day = 1; day <= 7; ++day)
        List(day)->doItemsLayout();
    const QImage image = List(4)->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)); };
    auto any = [&](int x0, int x1, int y0, int y1, const std::function<bool(QColor)> &test) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (test(pixel(x, y)))
                    return true;
        return false;
    };
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    // The pale green separator along each line's bottom row; white elsewhere on a plain line.
    EXPECT_EQ(pixel(300, 15), QColor(187, 255, 187));
    EXPECT_EQ(pixel(300, 8), QColor(Qt::white));
    // A timed line: no icons, so the blue time range starts at 40; with the memo picture, which
    // is a pixel narrower than the others, at 36.
    EXPECT_FALSE(any(0, 40, 16, 32, blue));
    EXPECT_TRUE(any(40, 43, 18, 30, blue));
    EXPECT_FALSE(any(0, 36, 48, 64, blue));
    EXPECT_TRUE(any(36, 39, 50, 62, blue));
    // The selected line: the selection colour with the entry's text in white.
    const QColor highlight = List(4)->palette().color(QPalette::Highlight);
    EXPECT_EQ(pixel(400, 52), highlight);
    EXPECT_TRUE(any(110, 160, 50, 62, [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }));

    // The anniversary: its candle from 2 pixels below the line's top, the note in red after
    // the text.
    const QImage tuesday = List(2)->viewport()->grab().toImage();
    auto at = [&](int x, int y) { return tuesday.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)); };
    bool flameAbove = false, candle = false, red = false;
    for (int x = 0; x < 10; ++x) {
        flameAbove = flameAbove || at(x, 0) != QColor(Qt::white) || at(x, 1) != QColor(Qt::white);
        for (int y = 2; y < 14; ++y)
            candle = candle || at(x, y) != QColor(Qt::white);
    }
    for (int x = 60; x < 160; ++x)
        for (int y = 2; y < 14; ++y)
            red = red || (at(x, y).red() > 200 && at(x, y).green() < 80 && at(x, y).blue() < 80);
    EXPECT_FALSE(flameAbove);
    EXPECT_TRUE(candle);
    EXPECT_TRUE(red);

    // Once its lines have been drawn, each list scrolls over its widest line as drawn, plus 8
    // pixels; an empty one keeps 2. The drawing leaves the extent to the event loop's next turn.
    std::array<int, 8> widest{};
    for (int day = 1; day <= 7; ++day) {
        widest[day] = 2;
        for (int row = 0; row < List(day)->count(); ++row)
            widest[day] = std::max(widest[day], List(day)->LineWidth(row));
        List(day)->viewport()->grab();
    }
    (void)QTest::qWaitFor([&] {
        for (int day = 1; day <= 7; ++day)
            if (List(day)->HorizontalExtent() != widest[day])
                return false;
        return true;
    });
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(List(day)->HorizontalExtent(), widest[day]) << day;
    EXPECT_EQ(List(5)->HorizontalExtent(), 2);
    int inkRight = 0; // the rightmost drawn pixel of the widest line, "08:00 Breakfast ..."
    for (int x = 0; x < 400; ++x)
        for (int y = 18; y < 30; ++y)
            if (pixel(x, y) != QColor(Qt::white) && pixel(x, y) != QColor(187, 255, 187))
                inkRight = x;
    EXPECT_LE(inkRight + 1, List(4)->HorizontalExtent() - 8);
    EXPECT_GE(inkRight + 1, List(4)->HorizontalExtent() - 8 - 3);
}

TEST_F(WeekViewTest, LaysOutEverySizeByTheFormulas)
{
    const int menu = week->menuBar()->height();
    // At the initial size the panel is 642 x 344, and the blocks stand where the layout says.
    EXPECT_EQ(week->mainPanel->size(), QSize(642, 344));
    EXPECT_EQ(List(1)->geometry(), QRect(48, 89, 269, 81));
    EXPECT_EQ(List(4)->geometry(), QRect(365, 7, 269, 81));
    EXPECT_EQ(week->topPanel->size(), QSize(313, 85));
    EXPECT_EQ(week->buttonPanel->geometry(), QRect(84, 41, 209, 39));
    EXPECT_EQ(week->dateCaption->font().pointSize(), 21);
    EXPECT_EQ(week->dateCaption->y(), 6);
    EXPECT_EQ(week->dayNameLabels[0]->size(), QSize(44, 30));
    EXPECT_EQ(week->dayNameLabels[0]->font().pointSize(), 12);
    EXPECT_EQ(week->dayNumberLabels[0]->font().pointSize(), 26);
    EXPECT_EQ(week->minimumSize(), QSize(642, 344 + menu));
    EXPECT_EQ(week->maximumSize(), QSize(992, 674 + menu));

    struct Case {
        QSize panel;
        bool fontsAsTheFormula; // false where a formula's font would not fit its label
    } cases[] = {{{642, 344}, true}, {{992, 674}, true}, {{800, 500}, true}, {{992, 344}, true}, {{642, 674}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.panel.width()) + " x " + std::to_string(c.panel.height()));
        week->resize(c.panel.width(), c.panel.height() + menu);
        ASSERT_EQ(week->mainPanel->size(), c.panel);
        const int W = c.panel.width() - 15, H = c.panel.height() - 10, q = H / 4, half = W / 2;
        const int nameWidth = W / 14, listWidth = half - nameWidth, listHeight = q - 2;
        for (int day = 1; day <= 7; ++day) {
            const bool left = day <= 3;
            const QRect list(left ? nameWidth + 4 : half + 8 + nameWidth, left ? q * day + 6 : q * (day - 4) + 7,
                             listWidth, listHeight);
            const int nameLeft = left ? 2 : half + 6;
            EXPECT_EQ(List(day)->geometry(), list) << day;
            const QLabel *name = week->dayNameLabels[static_cast<std::size_t>(day - 1)];
            EXPECT_EQ(name->geometry(), QRect(nameLeft, list.top(), nameWidth, 30)) << day;
            EXPECT_EQ(Number(day)->geometry(), QRect(nameLeft, list.top() + 30, nameWidth, listHeight - 30)) << day;
            const int namePoints = W / 70 + H / 70, numberPoints = W / 30 + H / 50;
            if (c.fontsAsTheFormula) {
                EXPECT_EQ(name->font().pointSize(), namePoints);
                EXPECT_EQ(Number(day)->font().pointSize(), numberPoints);
            } else {
                EXPECT_LE(name->font().pointSize(), namePoints);
                EXPECT_LE(Number(day)->font().pointSize(), numberPoints);
            }
            EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), nameWidth);
            EXPECT_LE(QFontMetrics(Number(day)->font()).horizontalAdvance("30"), nameWidth);
            EXPECT_TRUE(QRect(QPoint(), c.panel).contains(list)) << day;
        }
        EXPECT_EQ(week->topPanel->geometry(), QRect(0, 0, nameWidth + listWidth, listHeight + 4));
        EXPECT_EQ(week->buttonPanel->pos(), QPoint(week->topPanel->width() - 209 - 20, listHeight - 40));
        EXPECT_EQ(week->dateCaption->y(), listHeight / 4 - 14);
        EXPECT_LE(week->dateCaption->font().pointSize(), listWidth / 25 + listHeight / 8 + 1);
        EXPECT_EQ(week->weekLabel->x(), week->topPanel->width() - 60);
        EXPECT_EQ(week->weekNumber->x(), week->topPanel->width() - 20);
        // The title and "Wk #" stay in the block, above the buttons, and never meet.
        const QFontMetrics title(week->dateCaption->font());
        const int titleRight = (week->topPanel->width() + title.horizontalAdvance(week->dateCaption->text())) / 2;
        EXPECT_LT(titleRight, week->weekLabel->x() + week->weekLabel->width() -
                                  QFontMetrics(week->weekLabel->font()).horizontalAdvance("Wk #"));
        EXPECT_LE(week->weekNumber->geometry().bottom(), week->buttonPanel->y());
    }
    week->resize(2000, 2000);
    EXPECT_EQ(week->size(), QSize(992, 674 + menu));
}

TEST_F(WeekViewTest, ClosingLeavesNoViewChosen)
{
    QTest::mouseClick(week->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(week->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
    ShowWeek();
    week->closeAction->trigger();
    EXPECT_FALSE(week->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
    ShowWeek();
    week->close();
    EXPECT_FALSE(week->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
}

// The whole program: the main window's "View by.." shows the week, and the editor opened from a
// double-clicked line saves into that line's record.
TEST(WeekViewProgramTest, ADoubleClickedLineIsEditedInItsRecord)
{
    QTemporaryDir dir;
    test::TestServices services;
    app::Application program(services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString());
    program.Show();
    session::Session &session = program.Session();
    test::LoadEntries(session, SmallDiary());
    WeekView &week = program.WeekView();

    program.Main().SelectView(2);
    ASSERT_TRUE(week.isVisible());
    EXPECT_TRUE(week.windowTitle().startsWith(" Week View")) << week.windowTitle().toStdString();
    EntryList *thursday = week.dayLists[3];
    ASSERT_EQ(LinesOf(thursday)[2], "09:30 a call");

    std::string shown;
    services.dialogs.modalAnswers.push_back([&] {
        editor::EntryEditor &editor = program.Editor();
        shown = editor.entryText->toPlainText().toStdString();
        EXPECT_FALSE(week.isVisible()); // the views are hidden while the editor is open
        editor.entryText->setPlainText("a call, moved");
        editor.saveButton->click();
    });
    const QRect line = thursday->LineRect(2);
    QTest::mouseDClick(thursday->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(shown, "a call");
    EXPECT_EQ(session.Store().Entries[2].ItemText, "a call, moved");
    EXPECT_EQ(session.Store().Entries[1].ItemText, "B call");
    EXPECT_TRUE(week.isVisible()); // shown and listed again when the editor closes
    EXPECT_EQ(LinesOf(thursday)[2], "09:30 a call, moved");

    // A move of the main calendar lists the week it lands in.
    program.Main().NextMonth();
    EXPECT_EQ(week.ColumnDate(0), QDate(2027, 1, 18));
    EXPECT_EQ(week.dateCaption->text().toStdString(), "January 2027");

    week.cancelButton->click();
    EXPECT_EQ(session.View(), ViewChoice::None);
    EXPECT_TRUE(program.Main().viewButtons[0]->isChecked());
}

} // namespace
} // namespace tessaryn::views
