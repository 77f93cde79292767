// The editor's two small windows: the date picker driven through its calendar, steppers and
// buttons, and the memo window with the reading of a stored memo and its emphasis table.

#include "data/locale_format.h"
#include "editor/date_picker_dialog.h"
#include "editor/memo_window.h"
#include "editor/memo_layout.h"
#include "platform/month_grid.h"
#include "session/session.h"
#include "tests/day_numbers.h"
#include "tests/session/test_services.h"
#include "platform/spin_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <ostream>

namespace tessaryn::editor {

void PrintTo(const MemoRun &run, std::ostream *os)
{
    *os << "{" << run.Start << ", " << run.Length << (run.Bold ? " bold" : "") << (run.Italic ? " italic" : "")
        << (run.Underline ? " underline" : "") << "}";
}

namespace {

using test::Day;

using namespace std::string_literals;

constexpr int kWholeText = 0xFFFF;

MemoRun Plain(int start, int length) { return {start, length}; }
MemoRun Bold(int start, int length) { return {start, length, true, false, false}; }
MemoRun Italic(int start, int length) { return {start, length, false, true, false}; }
MemoRun Underline(int start, int length) { return {start, length, false, false, true}; }

// One entry of the emphasis table: the run length, low byte first, then the code.
std::string Entry(int length, const std::string &code)
{
    return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)} + code;
}

// A stored memo: a 14-character header whose third character is the table's length.
std::string Memo(const std::string &body, const std::string &table = "")
{
    std::string header(14, 'h');
    header[2] = static_cast<char>(table.size());
    return header + body + table;
}

struct MemoCase {
    const char *name;
    std::string memo;
    std::vector<std::string> lines;
    std::vector<MemoRun> runs;
};

TEST(ParseMemo, ReadsHeaderBodyAndEmphasisTable)
{
    const std::string longHeader = "hh"s + char(200) + "hhhhhhhhhhh" + "abcdef"; // n larger than the memo
    const MemoCase cases[] = {
        {"one bold run from the second character", Memo("abcd", Entry(2, "BTBB")), {"abcd"}, {Bold(1, 2)}},
        {"NUL ends a line", Memo("ab\0cd"s), {"ab", "cd"}, {Plain(1, kWholeText)}},
        {"no table: the whole body, no emphasis", Memo("hello world"), {"hello world"}, {Plain(1, kWholeText)}},
        {"runs follow one another", Memo("abcdefgh", Entry(3, "BTII") + Entry(2, "BTUU") + Entry(1, "BTBB")),
         {"abcdefgh"}, {Italic(1, 3), Underline(4, 2), Bold(6, 1)}},
        {"other codes are plain, codes are case-sensitive", Memo("abcd", Entry(1, "XXXX") + Entry(1, "btbb")),
         {"abcd"}, {Plain(1, 1), Plain(2, 1)}},
        {"length is 16-bit little-endian", Memo("ab", Entry(0x8102, "BTBB")), {"ab"}, {Bold(1, 0x8102)}},
        {"a NUL at the end adds no empty line", Memo("ab\0"s), {"ab"}, {Plain(1, kWholeText)}},
        {"NULs alone are empty lines", Memo("\0\0"s), {"", ""}, {Plain(1, kWholeText)}},
        {"empty body has no lines", Memo("", Entry(2, "BTBB")), {}, {Bold(1, 2)}},
        {"table shorter than one entry", Memo("abc", "\x02\x00"s + "B"), {"abc"}, {Plain(1, 2)}},
        {"table of one character", Memo("abc", "\x02"), {"abc"}, {Plain(1, kWholeText)}},
        {"last entry with one character left", Memo("abc", Entry(1, "BTUU") + "\x05"), {"abc"},
         {Underline(1, 1), Plain(2, kWholeText)}},
        {"empty memo", "", {}, {Plain(1, kWholeText)}},
        {"shorter than 3: no table", "ab", {}, {Plain(1, kWholeText)}},
        {"shorter than the header", "hh"s + char(0) + "hhh", {}, {Plain(1, kWholeText)}},
        {"header and table overlap", "hh"s + char(6) + "hhhhhhhh" + Entry(2, "BTBB"), {}, {Bold(1, 2)}},
        // The table is then the whole memo: 20 characters, four entries, the last with two left.
        {"table longer than the memo", longHeader,
         {}, {Plain(1, 'h' | 'h' << 8), Plain(1 + ('h' | 'h' << 8), 'h' | 'h' << 8),
              Plain(1 + 2 * ('h' | 'h' << 8), 'h' | 'h' << 8), Plain(1 + 3 * ('h' | 'h' << 8), 'e' | 'f' << 8)}},
    };
    for (const MemoCase &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoLayout layout = ParseMemo(c.memo);
        EXPECT_EQ(layout.Lines, c.lines);
        EXPECT_EQ(layout.Runs, c.runs);
    }
}

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Set({Day(2026, 12, 24), 10 * 60, 0}); // Thursday 24 December 2026
    }

    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    platform::RecordingLauncher &launcher = services.launcher;
    session::Session session{services.Services()};
};

// The emphasis of each character of the memo window's text: 'b', 'i', 'u', a combination, or
// '-' for plain; line breaks stay '\n'.
std::string Emphasis(const MemoWindow &form)
{
    QTextDocument *document = form.memoText->document();
    const QString text = document->toPlainText();
    std::string marks;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            marks += '\n';
            continue;
        }
        QTextCursor cursor(document);
        cursor.setPosition(i);
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        std::string mark;
        if (format.fontWeight() == QFont::Bold)
            mark += 'b';
        if (format.fontItalic())
            mark += 'i';
        if (format.fontUnderline())
            mark += 'u';
        marks += mark.empty() ? "-" : mark;
    }
    return marks;
}

using MemoWindowTest = EditorWindowTest;

TEST_F(MemoWindowTest, ShowsLinesWithEmphasisOnTheirCharacters)
{
    struct Case {
        const char *name;
        std::string memo;
        QString text;
        std::string emphasis;
    } const cases[] = {
        {"bold run", Memo("abcd", Entry(2, "BTBB")), "abcd", "-bb-"},
        {"two lines", Memo("ab\0cd"s), "ab\ncd", "--\n--"},
        {"a line break counts one character", Memo("ab\0cd"s, Entry(3, "BTII") + Entry(1, "BTUU")), "ab\ncd",
         "-i\niu"},
        {"Windows-1252 characters keep their positions", Memo("caf\xE9 \x80!", Entry(2, "none") + Entry(2, "BTBB")),
         QString::fromUtf8("café €!"), "---bb--"},
        {"run past the end", Memo("abc", Entry(100, "BTUU")), "abc", "-uu"},
        {"run starting past the end", Memo("abc", Entry(5, "none") + Entry(3, "BTBB")), "abc", "---"},
        {"no table", Memo("plain text"), "plain text", "----------"},
        {"memo shorter than its header", "\x01\x02", "", ""},
    };
    MemoWindow form;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.ShowMemoText(c.memo);
        EXPECT_EQ(form.memoText->toPlainText(), c.text);
        EXPECT_EQ(Emphasis(form), c.emphasis);
        EXPECT_FALSE(form.memoText->textCursor().hasSelection());
    }
}

TEST_F(MemoWindowTest, NewMemoReplacesTheOldOneAndItsEmphasis)
{
    MemoWindow form;
    form.ShowMemoText(Memo("first\0memo"s, Entry(20, "BTBB")));
    ASSERT_EQ(Emphasis(form), "-bbbb\nbbbb");
    form.ShowMemoText(Memo("second"));
    EXPECT_EQ(form.memoText->toPlainText(), "second");
    EXPECT_EQ(Emphasis(form), "------");
    // What is typed next at the start is plain too.
    QTextCursor cursor(form.memoText->document());
    cursor.insertText("x");
    EXPECT_EQ(Emphasis(form), "-------");
}

TEST_F(MemoWindowTest, LayoutAndExitButton)
{
    MemoWindow form;
    EXPECT_EQ(form.windowTitle(), "Memo");
    EXPECT_FALSE(form.windowFlags().testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(582, 283));
    auto *exit = form.findChild<QPushButton *>("exitButton");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_EQ(exit->size(), QSize(43, 185));
    EXPECT_EQ(form.buttonPanel->geometry(), QRect(582 - 62, 0, 62, 283));
    EXPECT_EQ(form.memoText->geometry(), QRect(0, 0, 582 - 62, 283));

    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

class DatePickerTest : public EditorWindowTest {
protected:
    DatePickerDialog &Picker()
    {
        picker = std::make_unique<DatePickerDialog>(session);
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return *picker;
    }

    static std::vector<int> WeekColumn(const DatePickerDialog &form)
    {
        std::vector<int> weeks;
        for (int row = 0; row < form.weekNumbers->count(); ++row)
            weeks.push_back(form.weekNumbers->item(row)->text().toInt());
        return weeks;
    }

    std::unique_ptr<DatePickerDialog> picker;
};

TEST_F(DatePickerTest, ControlsAtTheirPlaces)
{
    DatePickerDialog &form = Picker();
    EXPECT_EQ(form.size(), QSize(332, 148));
    EXPECT_FALSE(form.windowFlags().testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    const struct {
        const char *name;
        QPoint position;
    } controls[] = {{"calendar", {18, 41}}, {"weekNumbers", {3, 57}}, {"todayButton", {8, 7}},
                    {"yearStepper", {102, 7}},  {"monthStepper", {176, 7}}, {"setDateButton", {250, 40}},
                    {"cancelButton", {250, 80}}, {"bevel", {2, 2}}};
    for (const auto &control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget *widget = form.findChild<QWidget *>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), control.position);
    }
    EXPECT_EQ(form.calendar->size(), QSize(225, 89));
    EXPECT_EQ(form.weekNumbers->width(), 14);
    EXPECT_EQ(form.todayButton->text(), "Today");
    EXPECT_EQ(form.setDateButton->text(), "Set Date");
    EXPECT_EQ(form.cancelButton->text(), "Cancel");
    EXPECT_EQ(form.yearLabel->text(), "Year");
    EXPECT_EQ(form.monthLabel->text(), "Month");
}

TEST_F(DatePickerTest, StartsOnTodayOfThePlatformClock)
{
    DatePickerDialog &form = Picker();
    EXPECT_EQ(form.Date(), QDate(2026, 12, 24));
    EXPECT_EQ(form.windowTitle(), "SetDateForm");
    EXPECT_EQ(WeekColumn(form), (std::vector<int>{49, 50, 51, 52, 53, 1}));
}

TEST_F(DatePickerTest, SetDateShowsTheDateInTheCaptionAndItsWeekNumbers)
{
    const struct {
        QDate date;
        const char *caption;
        std::vector<int> weeks;
    } cases[] = {
        // 1 March 2025 is a Saturday: the first row's Thursday is 27 February.
        {{2025, 3, 15}, "March 15, 2025", {9, 10, 11, 12, 13, 14}},
        // 1 January 2021 is a Friday: the first row's Thursday is 31 December 2020.
        {{2021, 1, 1}, "January 1, 2021", {53, 1, 2, 3, 4, 5}},
        // 1 January 2026 is a Thursday itself.
        {{2026, 1, 31}, "January 31, 2026", {1, 2, 3, 4, 5, 6}},
        // The last row's Thursday is 2 January of the next year.
        {{2024, 12, 9}, "December 9, 2024", {48, 49, 50, 51, 52, 1}},
    };
    DatePickerDialog &form = Picker();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        form.SetDate(c.date);
        EXPECT_EQ(form.Date(), c.date);
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(WeekColumn(form), c.weeks);
    }
}

TEST_F(DatePickerTest, SetDateOnTheShownDateStillSetsTheCaption)
{
    DatePickerDialog &form = Picker();
    form.SetDate(QDate(2026, 12, 24));
    EXPECT_EQ(form.windowTitle(), "December 24, 2026");
}

TEST_F(DatePickerTest, SteppersHoldTheDayToTheNewMonth)
{
    enum Press { YearUp, YearDown, MonthUp, MonthDown };
    const struct {
        QDate from;
        Press press;
        QDate to;
    } cases[] = {
        {{2024, 2, 29}, YearUp, {2025, 2, 28}},   {{2024, 2, 29}, YearDown, {2023, 2, 28}},
        {{2023, 2, 28}, YearUp, {2024, 2, 28}},   {{2025, 3, 15}, YearDown, {2024, 3, 15}},
        {{2024, 3, 31}, MonthDown, {2024, 2, 29}}, {{2025, 3, 31}, MonthDown, {2025, 2, 28}},
        {{2025, 1, 31}, MonthUp, {2025, 2, 28}},  {{2025, 5, 31}, MonthUp, {2025, 6, 30}},
        {{2024, 12, 15}, MonthUp, {2025, 1, 15}}, {{2025, 1, 15}, MonthDown, {2024, 12, 15}},
    };
    DatePickerDialog &form = Picker();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " press " + std::to_string(c.press));
        form.SetDate(c.from);
        platform::SpinButton *spin = c.press == YearUp || c.press == YearDown ? form.yearStepper : form.monthStepper;
        QWidget *button = c.press == YearUp || c.press == MonthUp ? spin->UpButton() : spin->DownButton();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form.Date(), c.to);
        EXPECT_EQ(form.windowTitle(), c.to.toString("MMMM d, yyyy"));
    }
}

TEST_F(DatePickerTest, MonthStepRefillsTheWeekColumn)
{
    DatePickerDialog &form = Picker();
    form.SetDate(QDate(2025, 3, 15));
    QTest::mouseClick(form.monthStepper->UpButton(), Qt::LeftButton);
    EXPECT_EQ(WeekColumn(form), (std::vector<int>{14, 15, 16, 17, 18, 19}));
    QTest::mouseClick(form.yearStepper->DownButton(), Qt::LeftButton); // April 2024 starts on a Monday
    EXPECT_EQ(WeekColumn(form), (std::vector<int>{14, 15, 16, 17, 18, 19}));
    QTest::mouseClick(form.monthStepper->DownButton(), Qt::LeftButton); // March 2024 starts on a Friday
    EXPECT_EQ(WeekColumn(form), (std::vector<int>{9, 10, 11, 12, 13, 14}));
}

TEST_F(DatePickerTest, CalendarKeysMoveTheDateAndTheCaptionFollows)
{
    DatePickerDialog &form = Picker();
    form.SetDate(QDate(2025, 3, 31));
    form.calendar->setFocus();
    QTest::keyClick(form.calendar, Qt::Key_Right);
    EXPECT_EQ(form.Date(), QDate(2025, 4, 1));
    EXPECT_EQ(form.windowTitle(), "April 1, 2025");
    EXPECT_EQ(WeekColumn(form), (std::vector<int>{14, 15, 16, 17, 18, 19}));
}

TEST_F(DatePickerTest, TodayTakesTheDateFromTheClock)
{
    DatePickerDialog &form = Picker();
    form.SetDate(QDate(2025, 3, 15));
    clock.Set({Day(2024, 10, 4), 0, 0});
    QTest::mouseClick(form.todayButton, Qt::LeftButton);
    EXPECT_EQ(form.Date(), QDate(2024, 10, 4));
    EXPECT_EQ(form.windowTitle(), "October 4, 2024");
}

TEST_F(DatePickerTest, SetDateAcceptsAndCancelRejects)
{
    DatePickerDialog &form = Picker();
    form.SetDate(QDate(2025, 3, 15));
    QTest::mouseClick(form.setDateButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Date(), QDate(2025, 3, 15));

    form.show();
    QTest::mouseClick(form.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(DatePickerTest, EnterSetsTheChosenDateAndEscapeCancels)
{
    // The keys a person presses once the modal picker is up: the focus widget takes each.
    auto pressWhenShown = [](std::vector<std::pair<Qt::Key, QPushButton *>> keys) {
        QTimer::singleShot(0, [keys] {
            auto *picker = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            for (const auto &[key, clickFirst] : keys) {
                if (clickFirst != nullptr)
                    QTest::mouseClick(clickFirst, Qt::LeftButton);
                QTest::keyClick(picker->focusWidget() ? picker->focusWidget() : picker, key);
            }
            if (picker->isVisible()) // the keys did not close it: end the run as a failure
                picker->done(-1);
        });
    };
    DatePickerDialog &form = Picker();
    form.hide();
    form.SetDate(QDate(2025, 3, 15));
    pressWhenShown({{Qt::Key_Right, nullptr}, {Qt::Key_Return, nullptr}});
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.Date(), QDate(2025, 3, 16));

    // After a click on Today the focus is on that button, and Enter still sets the date.
    pressWhenShown({{Qt::Key_Enter, form.todayButton}});
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.Date(), QDate(2026, 12, 24));

    pressWhenShown({{Qt::Key_Escape, nullptr}});
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

} // namespace
} // namespace tessaryn::editor
