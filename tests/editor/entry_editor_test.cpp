// The entry editor driven as a person would: opened from the day view's lines and its add
// commands, fields typed and ticked, buttons pressed; checked in the store and the saved file.

#include "app/application.h"
#include "data/ansi_text.h"
#include "data/diary_reader.h"
#include "data/diary_store.h"
#include "data/diary_writer.h"
#include "data/locale_format.h"
#include "editor/date_picker_dialog.h"
#include "editor/memo_window.h"
#include "editor/occurrence_dialog.h"
#include "engine/alarm_scan.h"
#include "tests/layout_faults.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>
#include <functional>
#include <string>

namespace tessaryn::editor {
namespace {

const std::uint16_t kToday = 20811; // Thursday 24 December 2026

DiaryEntry Base(std::uint8_t type, const char *text)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = kToday;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1B;
    e.Symbol = 'X';
    e.ItemText = text;
    e.AlarmArmed = 1;
    return e;
}

std::vector<DiaryEntry> EveryKind()
{
    DiaryEntry timed = Base(kTimed, "Dentist");
    timed.StartTime = 9 * 60 + 15;
    timed.Duration = 75;
    timed.ItemFlags = 0x02 | 0x04 | 0x10; // repeats, symbol, alarm, no memo
    timed.Symbol = 'D';
    timed.TextStyle = 0x21;
    timed.AlarmOffset = MakeAlarmOffset(2, 8 * 60);
    timed.AlarmSound = std::string("SYS$AL02", 8);
    timed.RepeatInfo.RepeatKind = kWeekly;
    timed.RepeatInfo.RepeatInterval = 1;
    timed.RepeatInfo.RepeatEnd = kToday + 200;
    timed.RepeatInfo.RepeatEntryType = kTimed;
    timed.RepeatInfo.RepeatDays = std::string("\x11\x00", 2);
    timed.RepeatInfo.Exceptions = {kToday + 7, kToday + 14};

    DiaryEntry untimed = Base(kUntimed, "Walk the dog");
    untimed.SlotTime = 600;
    untimed.ItemFlags = 0x0B; // memo
    untimed.MemoText = std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00" "Park", 18);

    DiaryEntry anniversary = Base(kAnniversary, "Anna's birthday");
    anniversary.AnniBaseYear = 1980;
    anniversary.AnniDisplay = 3;
    anniversary.ItemFlags = 0x1A; // yearly repeat
    anniversary.RepeatInfo.RepeatKind = kYearly;
    anniversary.RepeatInfo.RepeatEnd = kNoDate;
    anniversary.RepeatInfo.RepeatEntryType = kAnniversary;

    DiaryEntry todo = Base(kTodo, "Pay the bills");
    todo.ItemDate = kToday - 3;
    todo.DueDate = kToday + 4;
    todo.TodoPriority = 0x13;
    todo.TodoExtra = 0x01020304;
    todo.ItemFlags = 0x1B;

    std::vector<DiaryEntry> entries{timed, untimed, anniversary, todo, DiaryEntry{}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Set({kToday, 600, 0});
        program.Show();
        test::LoadEntries(session, EveryKind());
    }
    // Every window a test answered was opened.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.modalAnswers.empty()) << dialogs.modalAnswers.size() << " answers left over";
    }

    // Opens record `index` as a double-click in the day view would, runs `act` in the open
    // editor, and returns when the editor has closed.
    void Open(int index, std::function<void(EntryEditor &)> act)
    {
        dialogs.modalAnswers.push_back([this, act] { act(*editor); });
        const DiaryEntry &e = session.Store().Entries[static_cast<std::size_t>(index)];
        editor->EditEntry({index, e.ItemType});
    }

    // Renames the weekly dentist's occurrence on the shown day alone ("Just this one").
    void MoveJustThisDentist()
    {
        Open(0, [this](EntryEditor &form) {
            form.entryText->setPlainText("Dentist, moved");
            dialogs.modalAnswers.push_back([this] {
                repeatSave->SetChoice(RepeatSaveChoice::JustThisOne);
                repeatSave->accept();
            });
            form.saveButton->click();
        });
    }

    static std::vector<std::uint8_t> Image(const EntryTable &entries)
    {
        return BuildDiaryImage(entries).Bytes;
    }

    QTemporaryDir dir;
    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    // The whole program, so the editor is opened from the day view as a person would.
    app::Application program{services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
    app::MainWindow *main = &program.Main();
    EntryEditor *editor = &program.Editor();
    RepeatSaveDialog *repeatSave = &program.RepeatSave();
    OccurrenceDialog *occurrences = &program.Occurrences();
    MemoWindow *memo = &program.Memo();
    DatePickerDialog &EditorDatePicker() { return program.DatePicker(); }
    views::DayView *day = &program.DayView();
};

// Types `text` key by key; a character with no key of its own comes as the text of an unknown
// key, as a keyboard layout or a compose sequence delivers it.
void Type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The line edit inside a time field, where the clicks and the digits go.
QLineEdit *EditOf(QTimeEdit *time) { return time->findChild<QLineEdit *>(); }

TEST_F(EditorTest, EveryKindSavedUnchangedIsTheSameRecordOnDisk)
{
    const std::vector<DiaryEntry> original = session.Store().Entries.ToVector();
    const std::vector<std::uint8_t> before = Image(original);
    for (int index = 0; index < 4; ++index) {
        const bool repeats = session.Store().Entries[static_cast<std::size_t>(index)].Repeats();
        Open(index, [this, repeats](EntryEditor &form) {
            if (repeats)
                dialogs.modalAnswers.push_back([this] { repeatSave->accept(); }); // "All"
            form.saveButton->click();
        });
        EXPECT_TRUE(dialogs.shown.empty()) << index << ": " << (dialogs.shown.empty() ? "" : dialogs.shown[0].Text);
    }
    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(Image({session.Store().Entries[i]}), Image({original[i]})) << "record " << i;
    EXPECT_EQ(Image(session.Store().Entries), before);
    EXPECT_TRUE(session.HasUnsavedChanges());
}

TEST_F(EditorTest, ChangedFieldsLandInTheRecord)
{
    Open(1, [](EntryEditor &form) {
        form.entryText->setPlainText("Walk the cat");
        form.boldCheck->setChecked(true);
        form.alarmCheck->click();
        form.alarmTime->setTime(QTime(7, 45));
        form.daysBefore->setValue(1);
        form.sound->setCurrentIndex(static_cast<int>(SoundItem::ChurchBells));
        form.slotTime->setValue(24);
        form.saveButton->click();
    });
    const DiaryEntry &e = session.Store().Entries[1];
    EXPECT_EQ(e.ItemText, "Walk the cat");
    EXPECT_EQ(e.TextStyle, 0x01);
    EXPECT_TRUE(e.HasAlarm());
    EXPECT_EQ(AlarmMinutes(e.AlarmOffset), 7 * 60 + 45);
    EXPECT_EQ(AlarmDaysBefore(e.AlarmOffset), 1);
    EXPECT_EQ(e.AlarmSound, std::string("SYS$AL03", 8));
    EXPECT_EQ(e.SlotTime, kNoSlot);
    EXPECT_TRUE(e.HasMemo()); // the memo is carried over unchanged
    EXPECT_EQ(e.MemoText.size(), 18u);
}

// A new entry's editor opens with the focus in the text, so what is typed (a space too) is the
// text; Tab then goes on through the controls in the order of the layout.
TEST_F(EditorTest, TypingGoesIntoTheTextAndTabFollowsTheLayout)
{
    QStringList tabbed;
    dialogs.modalAnswers.push_back([this, &tabbed] {
        EXPECT_EQ(QApplication::focusWidget(), editor->entryText);
        QTest::keyClicks(QApplication::focusWidget(), "Call Anna");
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        editor->cancelButton->click();
    });
    day->AddUntimedEntry();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].Text; // no "No Data To Add !!"
    EXPECT_EQ(editor->entryText->toPlainText(), "Call Anna");
    EXPECT_EQ(tabbed.front(), "slotTime");
    EXPECT_EQ(tabbed.mid(1), (QStringList{"repeatCheck", "startDate", "alarmCheck"}));
}

TEST_F(EditorTest, AddFromTheDayViewAndTheRefusals)
{
    // An empty text is refused and the editor stays open until cancelled.
    dialogs.modalAnswers.push_back([this] {
        editor->addButton->click();
        EXPECT_TRUE(editor->isVisible());
        editor->cancelButton->click();
    });
    day->AddTimedEntry();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogs.shown[0].Text, "No Data To Add !!");
    EXPECT_EQ(dialogs.shown[0].Buttons, platform::MessageButtons::Cancel);
    EXPECT_EQ(session.Store().Entries.size(), 5u);

    // A date that is not a date is refused before anything is written.
    dialogs.shown.clear();
    dialogs.modalAnswers.push_back([this] {
        editor->entryText->setPlainText("Lunch");
        editor->startDate->setText("31/02/2026");
        editor->addButton->click();
        EXPECT_TRUE(editor->isVisible());
        editor->startDate->setText("28/12/2026");
        editor->startTime->setTime(QTime(12, 30));
        editor->addButton->click();
    });
    day->AddTimedEntry();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Error); // as a failed date conversion
    EXPECT_NE(dialogs.shown[0].Text.find("31/02/2026"), std::string::npos);
    ASSERT_EQ(session.Store().Entries.size(), 6u);
    const DiaryEntry &added = session.Store().Entries[5];
    EXPECT_EQ(added.ItemType, kTimed);
    EXPECT_EQ(added.ItemText, "Lunch");
    EXPECT_EQ(added.ItemDate, kToday + 4);
    EXPECT_EQ(added.StartTime, 12 * 60 + 30);
    EXPECT_EQ(added.RecordIndex, 5u);
}

TEST_F(EditorTest, EraseIsOffForANewEntryAndEmptiesAOneOff)
{
    dialogs.modalAnswers.push_back([this] {
        EXPECT_FALSE(editor->eraseButton->isEnabled());
        editor->cancelButton->click();
    });
    day->AddUntimedEntry();
    Open(3, [](EntryEditor &form) { form.eraseButton->click(); });
    EXPECT_EQ(session.Store().Entries[3].ItemType, kEmptySlot);
    EXPECT_EQ(session.Store().Entries.size(), 5u);
}

TEST_F(EditorTest, RepeatSaveJustThisOneSplitsTheSeries)
{
    session.SetShownDate(QDate(2027, 1, 4)); // a Monday of the weekly series
    MoveJustThisDentist();
    const std::uint16_t monday = kToday + 11;
    ASSERT_EQ(session.Store().Entries.size(), 6u);
    EXPECT_EQ(session.Store().Entries[0].ItemText, "Dentist");
    EXPECT_EQ(session.Store().Entries[0].RepeatInfo.Exceptions.back(), monday);
    const DiaryEntry &single = session.Store().Entries[5];
    EXPECT_EQ(single.ItemText, "Dentist, moved");
    EXPECT_FALSE(single.Repeats());
    EXPECT_EQ(single.ItemDate, monday);
}

// A diary as loaded from its file keeps its records in the image and decodes one when the
// editor opens it: the same edits write the same file as on a diary whose records are all
// held decoded.
TEST_F(EditorTest, ALoadedDiaryTakesTheSameEditsAsOneHeldWhole)
{
    const std::vector<std::uint8_t> file = Image(EveryKind());
    auto edit = [this] {
        session.SetShownDate(QDate(2027, 1, 4)); // a Monday of the weekly series
        MoveJustThisDentist();
        Open(1, [](EntryEditor &form) {
            form.entryText->setPlainText("Walk the cat");
            form.saveButton->click();
        });
        Open(3, [](EntryEditor &form) { form.eraseButton->click(); });
        return Image(session.Store().Entries);
    };

    ParseResult whole = ParseDiary(file);
    ASSERT_EQ(whole.Status, ParseStatus::Ok);
    test::LoadEntries(session, whole.Diary.Entries.ToVector());
    const std::vector<std::uint8_t> fromWhole = edit();

    ParseResult loaded = ParseDiary(file);
    ASSERT_EQ(loaded.Status, ParseStatus::Ok);
    DiaryStore store;
    InstallDiary(store, std::move(loaded.Diary));
    session.ReplaceDiary(std::move(store));
    ASSERT_EQ(session.Store().Entries.WrittenCount(), 0u);
    const std::vector<std::uint8_t> fromLoaded = edit();

    EXPECT_EQ(fromLoaded, fromWhole);
    EXPECT_EQ(session.Store().Entries.size(), 6u); // the split added the single day
}

TEST_F(EditorTest, CrossingOutATodoCarriesTheCalendarDate)
{
    Open(3, [](EntryEditor &form) {
        form.crossOutButton->click();
        EXPECT_EQ(form.windowTitle().toStdString(), "This Item is Disabled !!!");
        EXPECT_EQ(form.startDateLabel->text().toStdString(), "Date Disabled");
        form.saveButton->click();
    });
    const DiaryEntry &todo = session.Store().Entries[3];
    EXPECT_FALSE(todo.IsActive());
    EXPECT_EQ(todo.ItemDate, kToday);
    EXPECT_EQ(todo.DueDate, kToday + 4);

    Open(3, [](EntryEditor &form) {
        EXPECT_TRUE(form.enableButton->isVisible());
        form.enableButton->click();
        EXPECT_EQ(form.windowTitle().toStdString(), "Edit Item");
        form.saveButton->click();
    });
    EXPECT_TRUE(session.Store().Entries[3].IsActive());
}

TEST_F(EditorTest, ADoubleClickInTheDayViewOpensTheLinesEntry)
{
    session.SetShownDate(QDate(2027, 1, 4)); // a Monday of the fortnightly series
    main->SelectView(1);
    ASSERT_EQ(day->timedList->count(), 1);
    day->timedList->setCurrentRow(0);
    std::string shown;
    dialogs.modalAnswers.push_back([this, &shown] {
        shown = editor->entryText->toPlainText().toStdString();
        EXPECT_TRUE(editor->saveButton->isEnabled());
        EXPECT_TRUE(editor->repeatPanel->isVisible());
        EXPECT_FALSE(day->isVisible()); // the views are hidden while the editor is open
        editor->cancelButton->click();
    });
    const QRect line = day->timedList->LineRect(0);
    QTest::mouseDClick(day->timedList->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(shown, "Dentist");
    EXPECT_TRUE(day->isVisible()); // and shown again when it closes
    EXPECT_FALSE(session.HasUnsavedChanges());
}

TEST_F(EditorTest, TimesAndTheHalfHourAlarm)
{
    Open(0, [](EntryEditor &form) {
        struct Case {
            QTime start;
            QTime alarm;
        } cases[] = {{QTime(0, 20), QTime(6, 0)}, {QTime(0, 30), QTime(0, 0)}, {QTime(10, 0), QTime(9, 30)}};
        for (const Case &c : cases) {
            form.alarmTime->setTime(QTime(6, 0));
            form.startTime->setTime(c.start);
            form.alarmHalfHourButton->click();
            EXPECT_EQ(form.alarmTime->time(), c.alarm) << c.start.toString().toStdString();
        }
        // A duration that passes midnight wraps, ends before the start and is taken back to 0.
        form.startTime->setTime(QTime(23, 0));
        form.durationHours->setValue(2);
        EXPECT_EQ(form.endTime->time(), QTime(23, 0));
        EXPECT_EQ(form.durationHours->value(), 0);
        EXPECT_EQ(form.durationMinutes->value(), 0);
        // Sixty minutes is not a duration's minute: it goes back to 0 with a beep.
        form.startTime->setTime(QTime(10, 0));
        form.durationHours->setValue(1);
        form.durationMinutes->setValue(60);
        EXPECT_EQ(form.durationMinutes->value(), 0);
        EXPECT_EQ(form.endTime->time(), QTime(11, 0));
        form.cancelButton->click();
    });
    EXPECT_GE(dialogs.beeps, 1);
}

TEST_F(EditorTest, ARepeatingUndatedTodoIsRefused)
{
    Open(3, [this](EntryEditor &form) {
        form.datedCheck->click(); // undated
        form.repeatCheck->click();
        EXPECT_FALSE(form.repeatCheck->isChecked());
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().Text, "Cannot have undated Repeating ToDo");
        form.saveButton->click();
    });
    EXPECT_EQ(session.Store().Entries[3].ItemDate, kNoDate);
    EXPECT_EQ(session.Store().Entries[3].DueDate, kNoDate);
}

TEST_F(EditorTest, TabAndShiftTabLeaveTheText)
{
    Open(1, [](EntryEditor &form) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            form.entryText->setFocus();
            ASSERT_TRUE(form.entryText->hasFocus());
            QTest::keyClick(form.entryText, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_FALSE(form.entryText->hasFocus()) << key;
        }
        EXPECT_EQ(form.entryText->toPlainText().toStdString(), "Walk the dog");
        form.saveButton->click();
    });
    EXPECT_EQ(session.Store().Entries[1].ItemText, "Walk the dog");
}

// What the text box takes, typed or pasted into a new entry, and what the file then keeps:
// the diary's own code page (Windows-1252) and 254 characters typed.
TEST_F(EditorTest, TheTextTakesOnlyWhatTheDiaryKeeps)
{
    enum How { Typed, Pasted, Composed };
    struct Case {
        const char *name;
        QString before;
        How how;
        QString input;
        std::string stored; // Windows-1252
        int beeps;
    };
    const std::vector<Case> cases{
        {"letters of the code page, typed", "", Typed, QString::fromUtf8("Zo\u00EB \u20AC5 \u2013 ok"),
         "Zo\xEB \x80" "5 \x96 ok", 0},
        {"a letter it lacks, typed", "", Typed, QString::fromUtf8("a\u0151b"), "ab", 1},
        {"an emoji from an input method", "tea ", Composed, QString::fromUtf8("\U0001F600"), "tea ", 1},
        {"pasted tabs become spaces", "", Pasted, "a\tb\t\tc", "a b  c", 0},
        {"pasted control characters are left out", "", Pasted, "a\x01" "b\x07" "c\x1B" "d\x7F" "e", "abcde", 1},
        {"a control character from an input method", "bell", Composed, "\x07", "bell", 1},
        {"pasted text loses what the code page lacks", "", Pasted, QString::fromUtf8("caf\u00E9 \U0001F600\u0151!"),
         "caf\xE9 !", 1},
        {"typing stops at 254", QString(253, 'x'), Typed, "yz", std::string(253, 'x') + "y", 1},
        {"pasting stops at 254", QString(250, 'x'), Pasted, "abcdef", std::string(250, 'x') + "abcd", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t added = session.Store().Entries.size();
        dialogs.beeps = 0;
        dialogs.modalAnswers.push_back([this, &c] {
            QPlainTextEdit *text = editor->entryText;
            text->setFocus();
            Type(text, c.before);
            if (c.how == Typed) {
                Type(text, c.input);
            } else if (c.how == Pasted) {
                QApplication::clipboard()->setText(c.input);
                text->paste();
            } else {
                QInputMethodEvent composed;
                composed.setCommitString(c.input);
                QApplication::sendEvent(text, &composed);
            }
            editor->addButton->click();
        });
        day->AddUntimedEntry();
        ASSERT_EQ(session.Store().Entries.size(), added + 1);
        EXPECT_EQ(session.Store().Entries.back().ItemText, c.stored);
        EXPECT_EQ(dialogs.beeps, c.beeps);
    }
}

TEST_F(EditorTest, ATextOf255CharactersIsShownAndSavedWhole)
{
    const std::string full = std::string(254, 'a') + "\xE9";
    test::ChangeEntry(session, 1, [&](DiaryEntry &e) { e.ItemText = full; });
    Open(1, [this, &full](EntryEditor &form) {
        EXPECT_EQ(form.entryText->toPlainText().size(), 255);
        form.entryText->moveCursor(QTextCursor::End);
        QTest::keyClicks(form.entryText, "b"); // typing is held to 254: nothing more goes in
        EXPECT_EQ(Utf8ToAnsi(form.entryText->toPlainText().toStdString()), full);
        form.saveButton->click();
    });
    EXPECT_EQ(session.Store().Entries[1].ItemText, full);
}

// "View Memo" shows the memo of the entry in the editor, or nothing at all.
TEST_F(EditorTest, AnEntryWithoutAMemoShowsNone)
{
    DiaryEntry crossed = OwnedCopy(session.Store().Entries[3]);
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02U);
    session.AddEntry(crossed);
    struct Case {
        const char *name;
        std::function<void()> open;
    };
    const std::vector<Case> cases{
        {"an active entry", [this] { Open(3, [](EntryEditor &form) { form.cancelButton->click(); }); }},
        {"a crossed-out entry", [this] { Open(5, [](EntryEditor &form) { form.cancelButton->click(); }); }},
        {"a new entry", [this] {
             dialogs.modalAnswers.push_back([this] { editor->cancelButton->click(); });
             day->AddUntimedEntry();
         }},
    };
    for (const Case &c : cases) {
        Open(1, [this](EntryEditor &form) {
            EXPECT_TRUE(form.viewMemoButton->isEnabled());
            EXPECT_EQ(memo->memoText->toPlainText().toStdString(), "Park");
            form.cancelButton->click();
        });
        c.open();
        EXPECT_FALSE(editor->viewMemoButton->isEnabled()) << c.name;
        EXPECT_EQ(memo->memoText->toPlainText().toStdString(), "") << c.name;
    }
}

// The occurrence dialog lists the entry in the editor as it stands, with its own disabled
// dates, however many the entry opened before had.
TEST_F(EditorTest, OccurrencesAreThoseOfTheEntryInTheEditor)
{
    struct Shown {
        std::string caption, firstDate, count;
        int disabled = -1;
    };
    auto showOccurrences = [this](Shown &shown) {
        dialogs.modalAnswers.push_back([this, &shown] {
            shown.caption = occurrences->windowTitle().toStdString();
            shown.count = occurrences->disabledCount->text().toStdString();
            shown.disabled = occurrences->disabledDates->count();
            occurrences->occurrenceNumber->setValue(2);
            occurrences->occurrenceNumber->setValue(1);
            shown.firstDate = occurrences->occurrenceDate->displayText().toStdString();
            occurrences->exitButton->click();
        });
        editor->occurrencesButton->click();
    };

    Shown dentist;
    Open(0, [&](EntryEditor &form) {
        showOccurrences(dentist);
        form.cancelButton->click();
    });
    EXPECT_EQ(dentist.count, "2");
    EXPECT_EQ(dentist.disabled, 2);

    // A new entry, weekly on Mondays up to 25 January 2027: five Mondays from 28 December.
    Shown added;
    dialogs.modalAnswers.push_back([&] {
        editor->repeatCheck->click();
        editor->repeatKind->setCurrentIndex(kWeekly);
        for (std::size_t weekday = 1; weekday < 7; ++weekday)
            editor->weekdayChecks[weekday]->setChecked(false);
        editor->foreverCheck->click();
        editor->endDate->setText("25/01/2027");
        showOccurrences(added);
        editor->cancelButton->click();
    });
    day->AddTimedEntry();
    EXPECT_EQ(added.caption, "Occurrences shown  5");
    EXPECT_EQ(added.firstDate, "28/12/2026");
    EXPECT_EQ(added.count, "0");
    EXPECT_EQ(added.disabled, 0);
}

// A click puts the field on the hour or the minutes under it; digits then set them, as in any
// time field. The new time counts once the field is left.
TEST_F(EditorTest, TimesTakeDigitsAfterAClick)
{
    Open(0, [](EntryEditor &form) { // 09:15 to 10:30
        struct Case {
            QTimeEdit *field;
            bool onMinutes;
            const char *digits;
            QTime time;
        } cases[] = {
            {form.startTime, false, "0845", QTime(8, 45)},
            {form.startTime, true, "05", QTime(8, 5)},
            {form.endTime, false, "1130", QTime(11, 30)},
            {form.endTime, true, "59", QTime(11, 59)},
            {form.alarmTime, false, "0715", QTime(7, 15)},
        };
        for (const Case &c : cases) {
            QLineEdit *edit = EditOf(c.field);
            const int x = edit->fontMetrics().horizontalAdvance(c.onMinutes ? "00:0" : "0") + 4;
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
            QTest::keyClicks(c.field, c.digits); // keys go to the field, clicks to its text
            form.entryText->setFocus();
            EXPECT_EQ(c.field->time().toString().toStdString(), c.time.toString().toStdString())
                << c.field->objectName().toStdString() << " " << c.digits;
        }
        EXPECT_EQ(form.durationHours->value(), 3);
        EXPECT_EQ(form.durationMinutes->value(), 54);
        form.cancelButton->click();
    });
}

// A new start keeps the end and the duration follows; a start after the end takes the end with it.
TEST_F(EditorTest, ANewStartTimeKeepsTheEnd)
{
    Open(0, [](EntryEditor &form) {
        form.startTime->setTime(QTime(9, 0));
        form.endTime->setTime(QTime(10, 0));
        struct Case {
            QTime start, end;
            int hours, minutes;
        } cases[] = {
            {QTime(10, 0), QTime(10, 0), 0, 0},
            {QTime(8, 0), QTime(10, 0), 2, 0},
            {QTime(8, 40), QTime(10, 0), 1, 20},
            {QTime(11, 15), QTime(11, 15), 0, 0},
        };
        for (const Case &c : cases) {
            form.startTime->setTime(c.start);
            EXPECT_EQ(form.endTime->time().toString().toStdString(), c.end.toString().toStdString())
                << c.start.toString().toStdString();
            EXPECT_EQ(form.durationHours->value(), c.hours) << c.start.toString().toStdString();
            EXPECT_EQ(form.durationMinutes->value(), c.minutes) << c.start.toString().toStdString();
        }
        form.cancelButton->click();
    });
}

// The order of a to-do's two dates is checked while they are edited, not when it is saved: a
// crossed-out to-do carries the day it was crossed out, which may be long after its due date.
TEST_F(EditorTest, AnOverdueCrossedOutTodoIsEnabledAndSaved)
{
    test::ChangeEntry(session, 3, [](DiaryEntry &todo) {
        todo.ItemFlags &= static_cast<std::uint8_t>(~0x02U);
        todo.ItemDate = todo.DueDate + 66;
    });
    const std::uint16_t due = session.Store().Entries[3].DueDate;
    Open(3, [](EntryEditor &form) {
        form.enableButton->click();
        form.saveButton->click();
    });
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().Text;
    EXPECT_TRUE(session.Store().Entries[3].IsActive());
    EXPECT_EQ(session.Store().Entries[3].DueDate, due);

    // Typing a warning date after the due date is still put right at once.
    Open(3, [this](EntryEditor &form) {
        form.startDate->setText("30/12/2026");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].Text.rfind("Cannot have Warning Date before Due Date. (-2 ) days", 0), 0u);
        EXPECT_EQ(form.startDate->text().toStdString(), "28/12/2026");
        EXPECT_EQ(form.warningDays->value(), 0);
        form.cancelButton->click();
    });
}

// A repeat for ever shows its stored end, 6 June 2149, which unticking Forever then offers; a
// new entry starts there too, whatever the entry before it showed.
TEST_F(EditorTest, ForeverShowsTheStoredEnd)
{
    Open(2, [](EntryEditor &form) { // yearly, for ever
        EXPECT_TRUE(form.foreverCheck->isChecked());
        EXPECT_FALSE(form.endDate->isEnabled());
        EXPECT_EQ(form.endDate->text().toStdString(), "06/06/2149");
        form.foreverCheck->click();
        EXPECT_TRUE(form.endDate->isEnabled());
        EXPECT_EQ(form.endDate->text().toStdString(), "06/06/2149");
        form.cancelButton->click();
    });
    Open(0, [](EntryEditor &form) { // weekly up to 12 July 2027
        EXPECT_EQ(form.endDate->text().toStdString(), "12/07/2027");
        form.cancelButton->click();
    });
    dialogs.modalAnswers.push_back([this] {
        EXPECT_TRUE(editor->foreverCheck->isChecked());
        EXPECT_EQ(editor->endDate->text().toStdString(), "06/06/2149");
        editor->cancelButton->click();
    });
    day->AddTimedEntry();
}

// The typed sound name and the display letter hold to what the record keeps: eight characters
// of the code page, and one letter.
TEST_F(EditorTest, TypedNamesHoldToTheRecord)
{
    Open(1, [this](EntryEditor &form) {
        form.alarmCheck->click();
        QLineEdit *name = form.sound->lineEdit();
        name->selectAll();
        Type(name, QString::fromUtf8("Gl\u00F6ck\u0151chenBell"));
        EXPECT_EQ(name->text().toStdString(), "Gl\u00F6ckche");
        name->selectAll();
        QApplication::clipboard()->setText("a\tb");
        name->paste();
        EXPECT_EQ(name->text().toStdString(), "Gl\u00F6ckche");
        form.symbolCheck->click();
        form.symbol->selectAll();
        Type(form.symbol, QString::fromUtf8("\u0151"));
        EXPECT_NE(form.symbol->text().toStdString(), "\u0150");
        EXPECT_GE(dialogs.beeps, 2);
        form.saveButton->click();
    });
    EXPECT_EQ(session.Store().Entries[1].AlarmSound, "Gl\xF6" "ckche");
}

// Every caption fits its control and every control its place, in each state the editor shows,
// with the fonts the program installs and each style this Qt offers; and so in the dialogs the
// editor opens.
TEST_F(EditorTest, EveryCaptionFitsItsControl)
{
    DiaryEntry crossed = OwnedCopy(session.Store().Entries[3]);
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02U);
    session.AddEntry(crossed);
    const QString usual = QApplication::style()->name();
    for (const QString &styleName : QStyleFactory::keys()) {
        QApplication::setStyle(styleName);
        for (int index : {0, 1, 2, 3, 5}) {
            Open(index, [&](EntryEditor &form) {
                EXPECT_EQ(form.size(), QSize(683, 264));
                for (QLabel *unit : {form.durationHoursLabel, form.durationMinutesLabel})
                    EXPECT_EQ(unit->isVisibleTo(&form), index == 0) << unit->text().toStdString();
                for (int kind = 0; kind < 5; ++kind) {
                    form.repeatKind->setCurrentIndex(kind);
                    for (const std::string &fault : test::LayoutFaults(form))
                        ADD_FAILURE() << styleName.toStdString() << ", record " << index << ", repeat " << kind << ": " << fault;
                }
                form.cancelButton->click();
            });
        }
        for (QDialog *dialog : std::initializer_list<QDialog *>{&program.Occurrences(), &program.RepeatSave(), &program.RepeatErase(),
                                                               &program.DatePicker(), &program.Memo()}) {
            dialog->show();
            for (const std::string &fault : test::LayoutFaults(*dialog))
                ADD_FAILURE() << styleName.toStdString() << ", " << dialog->objectName().toStdString() << ": " << fault;
            dialog->hide();
        }
    }
    QApplication::setStyle(usual);
}

// Every date field takes the days the diary holds, 1 January 1970 to 5 June 2149, and refuses
// the day before and the day after (6 June 2149 is the diary's "no date"): a typed date is
// refused with the field's name and nothing is stored.
TEST_F(EditorTest, EveryDateFieldHoldsToTheDiarysDates)
{
    enum class Field { Start, Due, End, Disabled };
    const struct {
        const char *name;
        Field field;
    } fields[] = {{"Date", Field::Start}, {"Due Date", Field::Due}, {"End Date", Field::End},
                  {"occurrence date", Field::Disabled}};
    const struct {
        const char *typed;
        std::optional<std::uint16_t> day;
    } dates[] = {{"31/12/1969", std::nullopt}, {"01/01/1970", 0}, {"05/06/2149", 0xFFFE}, {"06/06/2149", std::nullopt}};

    for (const auto &f : fields) {
        for (const auto &d : dates) {
            SCOPED_TRACE(std::string(f.name) + " " + d.typed);
            dialogs.shown.clear();
            const std::size_t before = session.Store().Entries.size();
            if (f.field == Field::Disabled) {
                occurrences->SetEditRecord(session.Store().Entries[0]);
                occurrences->SetExceptions({});
                occurrences->occurrenceDate->setText(d.typed);
                occurrences->DisableShownDate();
                EXPECT_EQ(occurrences->Exceptions().Dates(),
                          d.day ? std::vector<std::uint16_t>{*d.day} : std::vector<std::uint16_t>{});
                EXPECT_EQ(dialogs.shown.size(), d.day ? 0u : 1u);
                continue;
            }
            dialogs.modalAnswers.push_back([this, &f, &d] {
                editor->entryText->setPlainText("Bounds");
                if (f.field == Field::Start)
                    editor->startDate->setText(d.typed);
                if (f.field == Field::Due) {
                    editor->startDate->setText("01/01/1970");
                    editor->dueDate->setText(d.typed);
                }
                if (f.field == Field::End) {
                    editor->repeatCheck->click();
                    editor->foreverCheck->click();
                    editor->endDate->setText(d.typed);
                }
                editor->addButton->click();
                if (editor->isVisible()) // refused: the editor stays for the date to be put right
                    editor->cancelButton->click();
            });
            if (f.field == Field::Due)
                day->AddTodo();
            else
                day->AddUntimedEntry();
            if (!d.day) {
                EXPECT_EQ(session.Store().Entries.size(), before);
                ASSERT_EQ(dialogs.shown.size(), 1u);
                EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Error);
                EXPECT_NE(dialogs.shown[0].Text.find(d.typed), std::string::npos) << dialogs.shown[0].Text;
                EXPECT_NE(dialogs.shown[0].Text.find(f.name), std::string::npos) << dialogs.shown[0].Text;
                continue;
            }
            ASSERT_EQ(session.Store().Entries.size(), before + 1);
            const DiaryEntry &added = session.Store().Entries[before];
            const std::uint16_t stored = f.field == Field::Start ? added.ItemDate
                                         : f.field == Field::Due ? added.DueDate
                                                                 : added.RepeatInfo.RepeatEnd;
            EXPECT_EQ(stored, *d.day);
        }
    }

    // The date picker goes no further than the diary's last and first days, so a picked date
    // is always one the field takes.
    EditorDatePicker().SetDate(QDate(2149, 6, 6));
    EXPECT_EQ(EditorDatePicker().Date(), QDate(2149, 6, 5));
    EditorDatePicker().SetDate(QDate(2149, 5, 20));
    EditorDatePicker().NextMonth();
    EXPECT_EQ(EditorDatePicker().Date(), QDate(2149, 6, 5));
    EditorDatePicker().NextYear();
    EXPECT_EQ(EditorDatePicker().Date(), QDate(2149, 6, 5));
    EditorDatePicker().SetDate(QDate(1970, 1, 20));
    EditorDatePicker().PreviousMonth();
    EXPECT_EQ(EditorDatePicker().Date(), QDate(1970, 1, 1));
    EditorDatePicker().SetDate(QDate(1969, 12, 31));
    EXPECT_EQ(EditorDatePicker().Date(), QDate(1970, 1, 1));

    session.SetShownDate(QDate(2149, 3, 10));
    Open(1, [this](EntryEditor &form) {
        form.repeatCheck->click();
        form.foreverCheck->click();
        dialogs.modalAnswers.push_back([this] {
            EditorDatePicker().NextYear();
            EditorDatePicker().accept();
        });
        QTest::mouseDClick(form.endDate, Qt::LeftButton);
        EXPECT_EQ(form.endDate->text().toStdString(), "05/06/2149");
        form.cancelButton->click();
    });
}

// A screen reader reads a time field by the time it shows, and the caret it follows while the
// hours and minutes are typed is one the field answers for.
TEST_F(EditorTest, AScreenReaderHearsTheTimesAsShown)
{
    Open(0, [](EntryEditor &form) {
        const struct {
            QTimeEdit *field;
            const char *shown;
        } rows[] = {{form.startTime, "09:15"}, {form.endTime, "10:30"}, {form.alarmTime, "08:00"}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.field->objectName().toStdString());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row.field);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), row.shown);
            QAccessibleTextInterface *text = iface->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), row.shown);

            // The caret moves in the field's line, and Qt reports it as the field's: the
            // desktop's bridge drops (and warns of) a caret event from a control without text.
            row.field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row.field, Qt::Key_End);
            QAccessibleTextCursorEvent caret(row.field, row.field->findChild<QLineEdit *>()->cursorPosition());
            ASSERT_NE(caret.accessibleInterface(), nullptr);
            EXPECT_NE(caret.accessibleInterface()->textInterface(), nullptr);
            EXPECT_EQ(text->cursorPosition(), 5);
        }
        form.cancelButton->click();
    });
}

// The date fields are read by the caption beside them, which for a to-do's date says where its
// warning starts, and taking the focus moves no caret.
TEST_F(EditorTest, AScreenReaderHearsTheDateFieldsByTheirCaptions)
{
    struct Row {
        int entry;
        const char *field, *name, *value;
    };
    const Row rows[] = {
        {3, "dueDate", "Due Date", "28/12/2026"},
        {3, "startDate", "Warning from", "21/12/2026"},
        {0, "startDate", "Date", "24/12/2026"},
        {0, "endDate", "End Date", "12/07/2027"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.field) + " of entry " + std::to_string(row.entry));
        Open(row.entry, [&row](EntryEditor &form) {
            auto *field = form.findChild<QLineEdit *>(row.field);
            ASSERT_NE(field, nullptr);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
            EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), row.name);
            EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), row.value);
            // Its mask moves the caret to the start as it takes the focus; a reader that hears
            // of that move first takes it for the focus and says only "Text unselected".
            EXPECT_EQ(field->cursorPosition(), 0);
            field->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(field->cursorPosition(), 0);

            form.cancelButton->click();
        });
    }
}

} // namespace
} // namespace tessaryn::editor
