// The entry editor driven as a person would: opened from the day view's lines and its add
// commands, fields typed and ticked, buttons pressed; checked in the store and the saved file.

#include "app/main_window.h"
#include "data/diary_store.h"
#include "data/diary_writer.h"
#include "data/locale_format.h"
#include "editor/date_picker_form.h"
#include "editor/edit_item_form.h"
#include "editor/memo_form.h"
#include "editor/repeat_erase_form.h"
#include "editor/repeat_save_form.h"
#include "engine/alarm_scan.h"
#include "engine/occurrence_dialog.h"
#include "platform/services.h"
#include "views/day_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <functional>

namespace tessaryn::editor {
namespace {

const std::uint16_t kToday = 20811; // Thursday 24 December 2026

// Runs `act` once the next modal window is up.
void WhenModal(std::function<void()> act)
{
    QTimer::singleShot(0, [act] {
        if (QApplication::activeModalWidget() == nullptr)
            QTest::qWait(10);
        act();
    });
}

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
        platform::Platform() = {&clock, &dialogs, &launcher, &EnglishLocale()};
        Diary() = DiaryStore{};
        main = std::make_unique<app::TForm1>(std::vector<std::string>{}, dir.filePath("Ivarel.Ini").toStdString());
        app::Form1() = main.get();
        main->show();
        Diary().Entries = EveryKind();
        editor = std::make_unique<TEditItemForm>();
        EditItemForm() = editor.get();
        occur = std::make_unique<TOccurForm>();
        OccurForm() = occur.get();
        repeatSave = std::make_unique<TRepeatSaveForm>();
        RepeatSaveForm() = repeatSave.get();
        repeatErase = std::make_unique<TRepeatEraseForm>();
        RepeatEraseForm() = repeatErase.get();
        picker = std::make_unique<TSetDateForm>();
        SetDateForm() = picker.get();
        memo = std::make_unique<TMemoForm>();
        MemoForm() = memo.get();
        day = std::make_unique<views::TDayForm>();
        views::DayForm() = day.get();
        app::ViewWindows()[1] = day.get();
        day->OpenEntry = [](const DayItem &item, int row, const char *box) {
            EditItemForm()->EditListLine(item.EntryIndex, row, item.EntryType, box);
        };
        day->StartEntry = [](int type) { EditItemForm()->StartNewEntry(type); };
    }
    void TearDown() override
    {
        app::ViewWindows()[1] = nullptr;
        views::DayForm() = nullptr;
        day.reset();
        EditItemForm() = nullptr;
        OccurForm() = nullptr;
        RepeatSaveForm() = nullptr;
        RepeatEraseForm() = nullptr;
        SetDateForm() = nullptr;
        MemoForm() = nullptr;
        editor.reset();
        main.reset();
        app::Form1() = nullptr;
    }

    // Opens record `index` as a double-click in the day view would, runs `act` in the open
    // editor, and returns when the editor has closed.
    void Open(int index, std::function<void(TEditItemForm &)> act)
    {
        WhenModal([this, act] { act(*editor); });
        const DiaryEntry &e = Diary().Entries[static_cast<std::size_t>(index)];
        editor->EditListLine(index, 0, e.ItemType, e.ItemType == kTimed ? "Timed" : "unTimed");
    }

    static std::vector<std::uint8_t> Image(const std::vector<DiaryEntry> &entries)
    {
        return BuildDiaryImage(entries).Bytes;
    }

    QTemporaryDir dir;
    platform::FixedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
    std::unique_ptr<app::TForm1> main;
    std::unique_ptr<TEditItemForm> editor;
    std::unique_ptr<TOccurForm> occur;
    std::unique_ptr<TRepeatSaveForm> repeatSave;
    std::unique_ptr<TRepeatEraseForm> repeatErase;
    std::unique_ptr<TSetDateForm> picker;
    std::unique_ptr<TMemoForm> memo;
    std::unique_ptr<views::TDayForm> day;
};

TEST_F(EditorTest, EveryKindSavedUnchangedIsTheSameRecordOnDisk)
{
    const std::vector<DiaryEntry> original = Diary().Entries;
    const std::vector<std::uint8_t> before = Image(original);
    for (int index = 0; index < 4; ++index) {
        const bool repeats = Diary().Entries[static_cast<std::size_t>(index)].Repeats();
        Open(index, [repeats](TEditItemForm &form) {
            if (repeats)
                WhenModal([] { RepeatSaveForm()->accept(); }); // "All"
            form.SaveItem->click();
        });
        EXPECT_TRUE(dialogs.shown.empty()) << index << ": " << (dialogs.shown.empty() ? "" : dialogs.shown[0].Text);
    }
    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(Image({Diary().Entries[i]}), Image({original[i]})) << "record " << i;
    EXPECT_EQ(Image(Diary().Entries), before);
    EXPECT_TRUE(Diary().FileChanged);
}

TEST_F(EditorTest, ChangedFieldsLandInTheRecord)
{
    Open(1, [](TEditItemForm &form) {
        form.Edit1->setPlainText("Walk the cat");
        form.BoldCheck->setChecked(true);
        form.Alarm->click();
        form.AlarmTime->setTime(QTime(7, 45));
        form.SpinDaysPrev->setValue(1);
        form.SoundCombo->setCurrentIndex(kSoundChurchBells);
        form.SlotNumSpin->setValue(24);
        form.SaveItem->click();
    });
    const DiaryEntry &e = Diary().Entries[1];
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

TEST_F(EditorTest, AddFromTheDayViewAndTheRefusals)
{
    // An empty text is refused and the editor stays open until cancelled.
    WhenModal([this] {
        editor->AddItemBut->click();
        EXPECT_TRUE(editor->isVisible());
        editor->Cancel->click();
    });
    day->AddTimedClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "No Data To Add !!");
    EXPECT_EQ(Diary().Entries.size(), 5u);

    // A date that is not a date is refused before anything is written.
    dialogs.shown.clear();
    WhenModal([this] {
        editor->Edit1->setPlainText("Lunch");
        editor->DateStart->setText("31/02/2026");
        editor->AddItemBut->click();
        EXPECT_TRUE(editor->isVisible());
        editor->DateStart->setText("28/12/2026");
        editor->Time->setTime(QTime(12, 30));
        editor->AddItemBut->click();
    });
    day->AddTimedClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].Text.find("31/02/2026"), std::string::npos);
    ASSERT_EQ(Diary().Entries.size(), 6u);
    const DiaryEntry &added = Diary().Entries[5];
    EXPECT_EQ(added.ItemType, kTimed);
    EXPECT_EQ(added.ItemText, "Lunch");
    EXPECT_EQ(added.ItemDate, kToday + 4);
    EXPECT_EQ(added.StartTime, 12 * 60 + 30);
    EXPECT_EQ(added.RecordIndex, 5u);
}

TEST_F(EditorTest, EraseIsOffForANewEntryAndEmptiesAOneOff)
{
    WhenModal([this] {
        EXPECT_FALSE(editor->erase->isEnabled());
        editor->Cancel->click();
    });
    day->AddUntimedItemClick();
    Open(3, [](TEditItemForm &form) { form.erase->click(); });
    EXPECT_EQ(Diary().Entries[3].ItemType, kEmptySlot);
    EXPECT_EQ(Diary().Entries.size(), 5u);
}

TEST_F(EditorTest, RepeatSaveJustThisOneSplitsTheSeries)
{
    main->SetCalendarDate(QDate(2027, 1, 4)); // a Monday of the weekly series
    Open(0, [](TEditItemForm &form) {
        form.Edit1->setPlainText("Dentist, moved");
        WhenModal([] {
            RepeatSaveForm()->SetChoice(RepeatSaveChoice::JustThisOne);
            RepeatSaveForm()->accept();
        });
        form.SaveItem->click();
    });
    const std::uint16_t monday = kToday + 11;
    ASSERT_EQ(Diary().Entries.size(), 6u);
    EXPECT_EQ(Diary().Entries[0].ItemText, "Dentist");
    EXPECT_EQ(Diary().Entries[0].RepeatInfo.Exceptions.back(), monday);
    const DiaryEntry &single = Diary().Entries[5];
    EXPECT_EQ(single.ItemText, "Dentist, moved");
    EXPECT_FALSE(single.Repeats());
    EXPECT_EQ(single.ItemDate, monday);
}

TEST_F(EditorTest, CrossingOutATodoCarriesTheCalendarDate)
{
    Open(3, [](TEditItemForm &form) {
        form.CrossOutBut->click();
        EXPECT_EQ(form.windowTitle().toStdString(), "This Item is Disabled !!!");
        EXPECT_EQ(form.Datelab->text().toStdString(), "Date Disabled");
        form.SaveItem->click();
    });
    const DiaryEntry &todo = Diary().Entries[3];
    EXPECT_FALSE(todo.IsActive());
    EXPECT_EQ(todo.ItemDate, kToday);
    EXPECT_EQ(todo.DueDate, kToday + 4);

    Open(3, [](TEditItemForm &form) {
        EXPECT_TRUE(form.TickBut->isVisible());
        form.TickBut->click();
        EXPECT_EQ(form.windowTitle().toStdString(), "Edit Item");
        form.SaveItem->click();
    });
    EXPECT_TRUE(Diary().Entries[3].IsActive());
}

TEST_F(EditorTest, ADoubleClickInTheDayViewOpensTheLinesEntry)
{
    main->SetCalendarDate(QDate(2027, 1, 4)); // a Monday of the fortnightly series
    main->SelectView(1);
    ASSERT_EQ(day->DayTimedList->count(), 1);
    day->DayTimedList->setCurrentRow(0);
    std::string shown;
    WhenModal([this, &shown] {
        shown = editor->Edit1->toPlainText().toStdString();
        EXPECT_EQ(editor->boxNum->text().toStdString(), "Timed");
        EXPECT_TRUE(editor->SaveItem->isEnabled());
        EXPECT_TRUE(editor->RepeatPanel->isVisible());
        EXPECT_FALSE(day->isVisible()); // the views are hidden while the editor is open
        editor->Cancel->click();
    });
    const QRect line = day->DayTimedList->visualItemRect(day->DayTimedList->item(0));
    QTest::mouseDClick(day->DayTimedList->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(shown, "Dentist");
    EXPECT_TRUE(day->isVisible()); // and shown again when it closes
    EXPECT_FALSE(Diary().FileChanged);
}

TEST_F(EditorTest, TimesAndTheHalfHourAlarm)
{
    Open(0, [](TEditItemForm &form) {
        struct Case {
            QTime start;
            QTime alarm;
        } cases[] = {{QTime(0, 20), QTime(6, 0)}, {QTime(0, 30), QTime(0, 0)}, {QTime(10, 0), QTime(9, 30)}};
        for (const Case &c : cases) {
            form.AlarmTime->setTime(QTime(6, 0));
            form.Time->setTime(c.start);
            form.Subt30But->click();
            EXPECT_EQ(form.AlarmTime->time(), c.alarm) << c.start.toString().toStdString();
        }
        // A duration that passes midnight wraps, ends before the start and is taken back to 0.
        form.Time->setTime(QTime(23, 0));
        form.DureHSpin->setValue(2);
        EXPECT_EQ(form.EndTime->time(), QTime(23, 0));
        EXPECT_EQ(form.DureHSpin->value(), 0);
        EXPECT_EQ(form.DureMSpin->value(), 0);
        // Sixty minutes is not a duration's minute: it goes back to 0 with a beep.
        form.Time->setTime(QTime(10, 0));
        form.DureHSpin->setValue(1);
        form.DureMSpin->setValue(60);
        EXPECT_EQ(form.DureMSpin->value(), 0);
        EXPECT_EQ(form.EndTime->time(), QTime(11, 0));
        form.Cancel->click();
    });
    EXPECT_GE(dialogs.beeps, 1);
}

TEST_F(EditorTest, ARepeatingUndatedTodoIsRefused)
{
    Open(3, [this](TEditItemForm &form) {
        form.TodoDated->click(); // undated
        form.repeatCheck->click();
        EXPECT_FALSE(form.repeatCheck->isChecked());
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().Text, "Cannot have undated Repeating ToDo");
        form.SaveItem->click();
    });
    EXPECT_EQ(Diary().Entries[3].ItemDate, kNoDate);
    EXPECT_EQ(Diary().Entries[3].DueDate, kNoDate);
}

} // namespace
} // namespace tessaryn::editor
