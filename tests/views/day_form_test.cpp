// The day view driven as a person would, on a small diary with a fixed clock.

#include "app/main_window.h"
#include "data/diary_store.h"
#include "data/locale_format.h"
#include "platform/services.h"
#include "views/day_form.h"
#include "views/view_context.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tessaryn::views {
namespace {

const std::uint16_t kToday = 20811; // Thursday 24 December 2026

DiaryEntry Entry(std::uint8_t type, int date, const char *text)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = static_cast<std::uint16_t>(date);
    e.DueDate = type == kTodo ? static_cast<std::uint16_t>(date) : 0;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1B;
    e.ItemText = text;
    e.AlarmArmed = 1;
    return e;
}

DiaryEntry Timed(int date, int start, const char *text)
{
    DiaryEntry e = Entry(kTimed, date, text);
    e.StartTime = static_cast<std::uint16_t>(start);
    e.Duration = 60;
    return e;
}

class DayFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Set({kToday, 600, 0});
        platform::Platform() = {&clock, &dialogs, &launcher, &EnglishLocale()};
        Diary() = DiaryStore{};
        main = std::make_unique<app::TForm1>(std::vector<std::string>{}, dir.filePath("Ivarel.Ini").toStdString());
        app::Form1() = main.get();
        main->show();
        DiaryStore &store = Diary();
        store.Entries = {Timed(kToday, 14 * 60, "Late meeting"), Timed(kToday, 9 * 60 + 30, "B call"),
                         Timed(kToday, 9 * 60 + 30, "a call"),   Entry(kUntimed, kToday, "walk"),
                         Entry(kAnniversary, kToday, "Anna"),     Entry(kTodo, kToday, "todo today"),
                         Entry(kTodo, kNoDate, "undated"),       Entry(kUntimed, kToday + 1, "tomorrow"),
                         Entry(kTodo, kToday + 5, "work todo")};
        store.Entries.back().TodoListIndex = 1;
        store.Entries.emplace_back();
        for (std::size_t i = 0; i < store.Entries.size(); ++i)
            store.Entries[i].RecordIndex = static_cast<std::uint32_t>(i);
        store.TodoListNames = {"Home", "Work"};
        day = std::make_unique<TDayForm>();
        DayForm() = day.get();
        app::ViewWindows()[1] = day.get();
        main->SelectView(1);
    }
    void TearDown() override
    {
        app::ViewWindows()[1] = nullptr;
        day.reset();
        DayForm() = nullptr;
        main.reset();
        app::Form1() = nullptr;
    }

    static std::vector<std::string> LinesOf(EntryList *list)
    {
        std::vector<std::string> lines;
        for (int row = 0; row < list->count(); ++row)
            lines.push_back(list->Line(row)->Line);
        return lines;
    }

    QTemporaryDir dir;
    platform::FixedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
    std::unique_ptr<app::TForm1> main;
    std::unique_ptr<TDayForm> day;
};

using Lines = std::vector<std::string>;

TEST_F(DayFormTest, ListsTheCalendarDateInListOrder)
{
    ASSERT_TRUE(day->isVisible());
    EXPECT_EQ(LinesOf(day->DayTimedList), (Lines{"09:30 a call", "09:30 B call", "14:00 Late meeting"}));
    EXPECT_EQ(LinesOf(day->DayUnTimedList), (Lines{"Anna", "walk"}));
    EXPECT_EQ(LinesOf(day->RzTodoList), (Lines{"todo today", "undated"}));
    EXPECT_EQ(day->DateCap->text().toStdString(), "Thursday 24 December 2026");
    EXPECT_EQ(day->WeeknumCap->text().toStdString(), "52");
    EXPECT_EQ(day->DayTimedList->Line(0)->Item.LineNote, "09:30-10:30 ");

    // "Show Todos" brings the day's to-dos into the untimed list.
    day->ShowTodos1->trigger();
    EXPECT_TRUE(day->ShowTodos1->isChecked());
    EXPECT_EQ(LinesOf(day->DayUnTimedList), (Lines{"Anna", "todo today", "undated", "walk"}));
    day->ShowTodos1->trigger();
    EXPECT_EQ(LinesOf(day->DayUnTimedList), (Lines{"Anna", "walk"}));
}

TEST_F(DayFormTest, TheTodoListChooserRefillsOnlyTheTodoList)
{
    EXPECT_EQ(day->TodoRzCombo->count(), 2);
    EXPECT_EQ(day->TodoRzCombo->itemText(1).toStdString(), "Work");
    Diary().Entries[3].ItemText = "changed"; // not shown until the day lists are filled again
    day->TodoRzCombo->setCurrentIndex(1);
    day->TodoRzComboChange();
    EXPECT_EQ(LinesOf(day->RzTodoList), (Lines{"work todo"}));
    EXPECT_EQ(LinesOf(day->DayUnTimedList), (Lines{"Anna", "walk"}));
    // The to-do list does not follow the shown date.
    day->MoveDays(3);
    EXPECT_EQ(LinesOf(day->RzTodoList), (Lines{"work todo"}));
}

TEST_F(DayFormTest, ArrowsAndTodayMoveTheMainCalendar)
{
    QApplication::setActiveWindow(day.get());
    day->DayTimedList->setFocus();
    QTest::keyClick(day->DayTimedList, Qt::Key_Right);
    EXPECT_EQ(main->CalendarDate(), QDate(2026, 12, 25));
    EXPECT_EQ(LinesOf(day->DayUnTimedList), (Lines{"tomorrow"}));
    QTest::mouseClick(day->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(day->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(main->CalendarDate(), QDate(2026, 12, 23));
    QTest::keyClick(day->DayTimedList, Qt::Key_Space);
    EXPECT_EQ(main->CalendarDate(), QDate(2026, 12, 24));

    struct Case {
        QDate from;
        const char *week;
    } cases[] = {
        {QDate(2025, 12, 31), "1"},  // Thursday 1 January 2026
        {QDate(2026, 12, 31), "53"}, // Friday 1 January 2027 takes 31 December's week
        {QDate(2027, 1, 3), "1"},    // Monday 4 January 2027
    };
    for (const Case &c : cases) {
        main->SetCalendarDate(c.from);
        QTest::mouseClick(day->SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(day->WeeknumCap->text().toStdString(), c.week) << c.from.toString().toStdString();
    }
}

TEST_F(DayFormTest, ClosingReturnsToNoneOrToTheYearView)
{
    QTest::mouseClick(day->CancelBut, Qt::LeftButton);
    EXPECT_FALSE(day->isVisible());
    EXPECT_EQ(main->ViewIndex(), 0);
    main->SelectView(1);
    EXPECT_TRUE(day->isVisible());
    day->close();
    EXPECT_FALSE(day->isVisible());
    EXPECT_EQ(main->ViewIndex(), 0);
}

TEST_F(DayFormTest, LayoutFollowsTheWidth)
{
    struct Case {
        QSize size;
        int half;
    } cases[] = {{QSize(562, 419), 281}, {QSize(470, 225), 235}, {QSize(1000, 700), 500}};
    for (const Case &c : cases) {
        day->resize(c.size);
        EXPECT_EQ(day->ToDoPanel->width(), c.half);
        EXPECT_EQ(day->DayPanel->width(), c.half);
        EXPECT_EQ(day->RzTodoList->width(), c.half - 10);
        EXPECT_EQ(day->DayTimedList->width(), c.half);
        EXPECT_EQ(day->CancelBut->x(), c.half + 5);
        EXPECT_EQ(day->TodayBut->x(), c.half + 80);
        EXPECT_EQ(day->SpeedButton2->x(), c.size.width() - 40);
        EXPECT_EQ(day->DatePanel->width(), static_cast<int>(c.size.width() / 1.8) + 80);
        EXPECT_EQ(day->DayTimedList->height(), day->DayPanel->height() / 2 - 17);
    }
    day->resize(2000, 2000);
    EXPECT_EQ(day->size(), QSize(1000, 700));
}

TEST_F(DayFormTest, DrawingFixesColoursAndTheExtent)
{
    day->resize(562, 419);
    QTest::qWait(20); // the lists lay their lines out when the events are handled
    const QImage image = day->DayTimedList->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)); };
    // The light-green separator under the first line, white inside it.
    EXPECT_EQ(pixel(100, 15), QColor(187, 255, 187));
    EXPECT_EQ(pixel(200, 8), QColor(Qt::white));
    // The time range is drawn in blue, after the icon columns.
    bool blue = false;
    for (int x = 30; x < 90 && !blue; ++x)
        for (int y = 2; y < 14 && !blue; ++y)
            blue = pixel(x, y).blue() > 200 && pixel(x, y).red() < 80 && pixel(x, y).green() < 80;
    EXPECT_TRUE(blue);

    // A selected line is filled with the selection colour.
    day->DayTimedList->setCurrentRow(1);
    QTest::qWait(20);
    const QImage selected = day->DayTimedList->viewport()->grab().toImage();
    EXPECT_EQ(selected.pixelColor(static_cast<int>(250 * ratio), static_cast<int>(20 * ratio)),
              day->DayTimedList->palette().color(QPalette::Highlight));

    // The extent is the widest line.
    int widest = 0;
    for (int row = 0; row < day->DayTimedList->count(); ++row)
        widest = std::max(widest, day->DayTimedList->LineWidth(row));
    EXPECT_EQ(day->DayTimedList->HorizontalExtent(), widest);
    EXPECT_GT(widest, 42);
}

TEST_F(DayFormTest, BoundsFromTheConfigurationFile)
{
    // A second start, with the day window made before the main window first shows, as main() does.
    TearDown();
    QFile ini(dir.filePath("bounds.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Day Window]\ntop=40\nleft=30\nwidth=700\nheight=500\n[Week Window]\nwidth=0\nheight=0\n");
    ini.close();
    main = std::make_unique<app::TForm1>(std::vector<std::string>{}, dir.filePath("bounds.ini").toStdString());
    app::Form1() = main.get();
    day = std::make_unique<TDayForm>();
    DayForm() = day.get();
    app::ViewWindows()[1] = day.get();
    main->show();
    EXPECT_EQ(day->size(), QSize(700, 500));

    // Written back on closing as they are; a zero size read for a window is never applied.
    main->close();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("width=700")) << text.toStdString();
}

} // namespace
} // namespace tessaryn::views
