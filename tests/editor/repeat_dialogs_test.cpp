// The occurrence dialog and the two repeat-choice dialogs, driven as a person would: the spin
// stepped, dates typed, buttons pressed, disabled dates clicked; checked in what the dialogs
// show and in the choices they hand back.

#include "data/date_rules.h"
#include "data/diary_types.h"
#include "data/locale_format.h"
#include "editor/repeat_erase_dialog.h"
#include "editor/repeat_save_dialog.h"
#include "app/application.h"
#include "editor/occurrence_dialog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_launcher.h"
#include "session/session.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tessaryn {
namespace {

using editor::OccurrenceDialog;
using editor::RepeatEraseChoice;
using editor::RepeatSaveChoice;
using editor::RepeatEraseDialog;
using editor::RepeatSaveDialog;

std::uint16_t Day(int y, unsigned m, unsigned d)
{
    return DateToDayNumber(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d});
}

// A weekly entry on Mondays from `start`, ending on `end` (kNoDate = for ever).
DiaryEntry WeeklyMondays(std::uint16_t start, std::uint16_t end = kNoDate)
{
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemDate = start;
    e.SlotTime = kNoSlot;
    e.ItemFlags = 0x1A; // bit 0 clear: repeating
    e.ItemText = "Team meeting";
    e.AlarmArmed = 1;
    e.RepeatInfo.RepeatKind = kWeekly;
    e.RepeatInfo.RepeatInterval = 0;
    e.RepeatInfo.RepeatEnd = end;
    e.RepeatInfo.RepeatEntryType = kUntimed;
    e.RepeatInfo.RepeatDays = std::string("\x01\x00", 2); // Monday, weeks from Monday
    return e;
}

QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The English locale with the month before the day.
class MonthFirstLocale final : public LocaleFormat {
public:
    std::string ShortTime(int h, int m) const override { return EnglishLocale().ShortTime(h, m); }
    std::string LongTime(int h, int m, int s) const override { return EnglishLocale().LongTime(h, m, s); }
    std::string MonthName(int m) const override { return EnglishLocale().MonthName(m); }
    std::string ShortMonthName(int m) const override { return EnglishLocale().ShortMonthName(m); }
    std::string DayName(int d) const override { return EnglishLocale().DayName(d); }
    std::string ShortDayName(int d) const override { return EnglishLocale().ShortDayName(d); }
    bool DayBeforeMonth() const override { return false; }
};

class OccurrenceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Set({Day(2026, 3, 14), 600, 0});
        form = std::make_unique<OccurrenceDialog>(session);
        form->SetEditRecord(WeeklyMondays(Day(1999, 3, 1)));
    }
    void TearDown() override { form.reset(); }

    QColor SelDateColour() const { return form->occurrenceDate->palette().color(QPalette::Base); }
    void TypeDate(const QString &text)
    {
        form->occurrenceDate->selectAll();
        form->occurrenceDate->setText(text);
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &shown : dialogs.shown)
            texts << QString::fromStdString(shown.Text);
        return texts;
    }

    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    session::Session session{services.Services()};
    std::unique_ptr<OccurrenceDialog> form;
};

TEST_F(OccurrenceDialogTest, ControlsAsDesigned)
{
    EXPECT_EQ(form->size(), QSize(332, 178));
    EXPECT_EQ(form->windowTitle(), "List of Occurrences ");
    EXPECT_EQ(form->occurrencesGroup->geometry(), QRect(0, 4, 233, 133));
    EXPECT_EQ(form->occurrencesGroup->title(), "Occurrences");
    EXPECT_EQ(form->occurrenceNumber->geometry().topLeft(), QPoint(32, 40));
    EXPECT_EQ(form->occurrenceNumber->width(), 49);
    EXPECT_EQ(form->occurrenceNumber->minimum(), 1);
    EXPECT_EQ(form->occurrenceNumber->maximum(), 1999);
    EXPECT_EQ(form->occurrenceNumber->value(), 1);
    EXPECT_EQ(form->occurrenceDate->geometry().topLeft(), QPoint(136, 40));
    EXPECT_EQ(form->occurrenceDate->width(), 65);
    EXPECT_EQ(form->occurrenceDate->displayText(), "  /  /    ");
    EXPECT_EQ(SelDateColour(), QColor(Qt::white));
    EXPECT_EQ(form->disabledDates->geometry(), QRect(240, 24, 89, 113));
    EXPECT_TRUE(form->disabledDayNumbers->isHidden());

    const std::pair<const QLabel *, const char *> labels[] = {
        {form->occurrenceNumberLabel, "Occurrence #"},
        {form->occurrenceDateLabel, "Occurrence Date"},
        {form->disabledCountLabel, "Dissabled Occurrances :"},
        {form->disabledLabel, "Disabled"},
        {form->saveAdvice, "To save chenges select 'Exit' then 'Save' on Edit window"},
        {form->repeatModeAdvice, "On the 'Select Repeat Mode' window select 'All'"},
    };
    for (const auto &[label, text] : labels)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    EXPECT_EQ(form->enableButton->text(), "Enable");
    EXPECT_EQ(form->disableButton->text(), "Disable");
    EXPECT_EQ(form->exitButton->text(), "Exit");
    for (const char *name : {"occurrencesGroup", "occurrenceNumber", "occurrenceDate", "disabledCount", "enableButton", "disableButton", "exitButton",
                             "disabledDayNumbers", "disabledDates"})
        EXPECT_NE(form->findChild<QWidget *>(name), nullptr) << name;
}

TEST_F(OccurrenceDialogTest, FillSelectsTheOccurrenceOnOrBeforeTheDay)
{
    struct Case {
        std::uint16_t selected;
        int spin;
        const char *shown;
    } const cases[] = {
        {Day(1999, 3, 15), 3, "15/03/1999"},  // the third Monday
        {Day(1999, 3, 17), 3, "17/03/1999"},  // a Wednesday: the Monday before, the day itself shown
        {Day(1999, 3, 1), 1, "01/03/1999"},   // the first date
        {Day(1999, 2, 20), 1, "20/02/1999"},  // before the series: the spin cannot show 0
        {Day(2026, 3, 16), 1412, "16/03/2026"},
    };
    for (const Case &c : cases) {
        form->FillOccurrenceList(c.selected);
        EXPECT_EQ(form->occurrenceNumber->value(), c.spin) << c.shown;
        EXPECT_EQ(form->occurrenceDate->displayText(), c.shown);
        EXPECT_EQ(form->windowTitle(), "Occurrences shown  1999"); // Mondays to 2049 are more than 1999
        EXPECT_EQ(form->occurrenceNumber->maximum(), 1999);
        EXPECT_EQ(SelDateColour(), QColor(Qt::white));
    }
}

TEST_F(OccurrenceDialogTest, ShortSeriesLimitsTheSpin)
{
    form->SetEditRecord(WeeklyMondays(Day(1999, 3, 1), Day(1999, 3, 29)));
    form->FillOccurrenceList(Day(1999, 3, 15));
    EXPECT_EQ(form->windowTitle(), "Occurrences shown  5");
    EXPECT_EQ(form->occurrenceNumber->maximum(), 5);

    // Stepping shows each occurrence's date; the spin stops at the count.
    const char *dates[] = {"01/03/1999", "08/03/1999", "15/03/1999", "22/03/1999", "29/03/1999"};
    form->occurrenceNumber->setValue(1);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(form->occurrenceDate->displayText(), dates[n - 1]) << n;
        form->occurrenceNumber->stepUp();
    }
    EXPECT_EQ(form->occurrenceNumber->value(), 5);
    EXPECT_EQ(form->occurrenceDate->displayText(), "29/03/1999");

    // A later fill on a longer series lifts the limit again.
    form->SetEditRecord(WeeklyMondays(Day(1999, 3, 1), Day(1999, 5, 31)));
    form->FillOccurrenceList(Day(1999, 5, 31));
    EXPECT_EQ(form->occurrenceNumber->maximum(), 14);
    EXPECT_EQ(form->occurrenceNumber->value(), 14);
}

TEST_F(OccurrenceDialogTest, DisableAndEnableKeepCopiesAndColour)
{
    form->show();
    form->FillOccurrenceList(Day(1999, 3, 15));
    const QString day = QString::number(Day(1999, 3, 15));

    QTest::mouseClick(form->disableButton, Qt::LeftButton);
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));
    EXPECT_EQ(Lines(form->disabledDayNumbers), QStringList{day});
    EXPECT_EQ(Lines(form->disabledDates), QStringList{"15/03/1999"});
    EXPECT_EQ(form->disabledCount->text(), "1");

    // A second Disable lists the date again.
    QTest::mouseClick(form->disableButton, Qt::LeftButton);
    EXPECT_EQ(Lines(form->disabledDayNumbers), (QStringList{day, day}));
    EXPECT_EQ(Lines(form->disabledDates), (QStringList{"15/03/1999", "15/03/1999"}));
    EXPECT_EQ(form->disabledCount->text(), "2");

    // One Enable removes one copy: the date is still disabled.
    QTest::mouseClick(form->enableButton, Qt::LeftButton);
    EXPECT_EQ(Lines(form->disabledDates), QStringList{"15/03/1999"});
    EXPECT_EQ(form->disabledCount->text(), "1");
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));

    QTest::mouseClick(form->enableButton, Qt::LeftButton);
    EXPECT_TRUE(Lines(form->disabledDates).isEmpty());
    EXPECT_TRUE(Lines(form->disabledDayNumbers).isEmpty());
    EXPECT_EQ(form->disabledCount->text(), "0");
    EXPECT_EQ(SelDateColour(), QColor(Qt::white));
    EXPECT_TRUE(form->Exceptions().Dates().empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OccurrenceDialogTest, SpinColoursDisabledOccurrences)
{
    form->FillOccurrenceList(Day(1999, 3, 22));
    form->DisableShownDate();
    form->occurrenceNumber->setValue(3);
    EXPECT_EQ(form->occurrenceDate->displayText(), "15/03/1999");
    EXPECT_EQ(SelDateColour(), QColor(Qt::white));
    form->occurrenceNumber->setValue(4);
    EXPECT_EQ(form->occurrenceDate->displayText(), "22/03/1999");
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));

    // A number typed into the spin and confirmed with Enter only moves the spin.
    form->occurrenceNumber->setValue(1);
    form->show();
    form->occurrenceNumber->setFocus();
    form->occurrenceNumber->selectAll();
    QTest::keyClicks(form->occurrenceNumber, "4");
    QTest::keyClick(form->occurrenceNumber, Qt::Key_Return);
    EXPECT_EQ(form->occurrenceDate->displayText(), "22/03/1999");
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));
    EXPECT_EQ(form->Exceptions().Dates(), std::vector<std::uint16_t>{Day(1999, 3, 22)});
    EXPECT_TRUE(form->isVisible());

    // A fill selecting a Wednesday after a disabled Monday colours by the Monday.
    form->FillOccurrenceList(Day(1999, 3, 24));
    EXPECT_EQ(form->occurrenceDate->displayText(), "24/03/1999");
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));
}

TEST_F(OccurrenceDialogTest, TypedDatesAreDisabledAsTyped)
{
    form->FillOccurrenceList(Day(1999, 3, 15));
    // Any date may be typed and disabled, an occurrence or not.
    TypeDate("16/03/1999");
    form->DisableShownDate();
    EXPECT_EQ(form->Exceptions().Dates(), std::vector<std::uint16_t>{Day(1999, 3, 16)});
    EXPECT_EQ(SelDateColour(), QColor(Qt::red));

    // Enable on a typed date that is not disabled removes nothing, and puts SelDate back on
    // the spin's occurrence.
    TypeDate("22/03/1999");
    form->EnableShownDate();
    EXPECT_EQ(form->Exceptions().Size(), 1u);
    EXPECT_EQ(form->occurrenceDate->displayText(), "15/03/1999");
    EXPECT_EQ(SelDateColour(), QColor(Qt::white));
}

TEST_F(OccurrenceDialogTest, NotADateIsReportedAndChangesNothing)
{
    form->SetExceptions({Day(1999, 3, 8)});
    form->ShowExceptionCount(1);
    form->show();
    form->FillOccurrenceList(Day(1999, 3, 15));

    struct Case {
        const char *typed;
        const char *message;
    } const cases[] = {
        {"31/02/2026", "\"31/02/2026\" is not a valid date."},
        {"15/13/1999", "\"15/13/1999\" is not a valid date."},
        {"", "\"  /  /    \" is not a valid date."},
        {"15/03/19", "\"15/03/19  \" is not a valid date."},
        {"01/01/1969", "\"01/01/1969\" is not a valid date."}, // before the diary's first day
    };
    for (const Case &c : cases) {
        for (QPushButton *button : {form->disableButton, form->enableButton}) {
            dialogs.shown.clear();
            TypeDate(c.typed);
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown.size(), 1u) << c.typed;
            EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Error);
            EXPECT_EQ(dialogs.shown[0].Text, c.message);
            EXPECT_EQ(form->Exceptions().Dates(), std::vector<std::uint16_t>{Day(1999, 3, 8)});
            EXPECT_EQ(Lines(form->disabledDates), QStringList{"08/03/1999"});
            EXPECT_EQ(form->disabledCount->text(), "1");
            EXPECT_EQ(SelDateColour(), QColor(Qt::white));
        }
    }
    // A day or month of one digit is still a date.
    TypeDate(" 8/ 3/1999");
    form->EnableShownDate();
    EXPECT_EQ(form->Exceptions().Size(), 0u);
}

TEST_F(OccurrenceDialogTest, MonthFirstLocaleReadsAndShowsMonthFirst)
{
    const MonthFirstLocale monthFirst;
    session::Session monthFirstSession(
        {clock, dialogs, services.launcher, monthFirst, services.files, services.notifier, services.printer, services.clipboard});
    form = std::make_unique<OccurrenceDialog>(monthFirstSession);
    form->SetEditRecord(WeeklyMondays(Day(1999, 3, 1)));
    form->FillOccurrenceList(Day(1999, 3, 15));
    EXPECT_EQ(form->occurrenceDate->displayText(), "03/15/1999");
    TypeDate("03/22/1999");
    form->DisableShownDate();
    EXPECT_EQ(form->Exceptions().Dates(), std::vector<std::uint16_t>{Day(1999, 3, 22)});
    form->ShowDisabledDates();
    EXPECT_EQ(Lines(form->disabledDates), QStringList{"03/22/1999"});
    form.reset(); // before the session it was made with
}

TEST_F(OccurrenceDialogTest, ClickingADisabledDateMovesTheSpin)
{
    form->SetExceptions({Day(1999, 3, 29), Day(1999, 3, 8)});
    form->show(); // showing lists them
    EXPECT_EQ(Lines(form->disabledDates), (QStringList{"29/03/1999", "08/03/1999"}));
    form->FillOccurrenceList(Day(1999, 3, 15));

    struct Case {
        int row;
        int spin;
        const char *shown;
    } const cases[] = {{0, 5, "29/03/1999"}, {1, 2, "08/03/1999"}};
    for (const Case &c : cases) {
        QListWidget *list = form->disabledDates;
        const QRect rect = list->visualItemRect(list->item(c.row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(form->occurrenceNumber->value(), c.spin) << c.shown;
        EXPECT_EQ(form->occurrenceDate->displayText(), c.shown);
        EXPECT_EQ(SelDateColour(), QColor(Qt::red));
        EXPECT_EQ(form->windowTitle(), "Occurrences shown  1999");
    }
}

TEST_F(OccurrenceDialogTest, ExceptionsComeAndGoWithTheEditor)
{
    // The editor fills the list from the record; showing lists the dates, duplicates and all.
    form->SetExceptions({Day(2000, 1, 3), Day(1999, 3, 8), Day(2000, 1, 3)});
    EXPECT_EQ(Lines(form->disabledDayNumbers),
              (QStringList{QString::number(Day(2000, 1, 3)), QString::number(Day(1999, 3, 8)),
                           QString::number(Day(2000, 1, 3))}));
    form->ShowExceptionCount(3);
    form->show();
    EXPECT_EQ(Lines(form->disabledDates), (QStringList{"03/01/2000", "08/03/1999", "03/01/2000"}));
    EXPECT_EQ(form->disabledCount->text(), "3");

    // What the editor reads back when it stores: in the order added.
    form->FillOccurrenceList(Day(1999, 3, 15));
    form->DisableShownDate();
    EXPECT_EQ(form->Exceptions().Dates(),
              (std::vector<std::uint16_t>{Day(2000, 1, 3), Day(1999, 3, 8), Day(2000, 1, 3), Day(1999, 3, 15)}));
    form->hide();

    // Opening another entry replaces them.
    form->SetExceptions({});
    form->show();
    EXPECT_TRUE(Lines(form->disabledDates).isEmpty());
    EXPECT_TRUE(Lines(form->disabledDayNumbers).isEmpty());
}

TEST_F(OccurrenceDialogTest, The256thDisabledDateIsRefused)
{
    std::vector<std::uint16_t> full;
    for (int i = 0; i < 255; ++i)
        full.push_back(static_cast<std::uint16_t>(Day(2000, 1, 3) + 7 * i));
    form->SetExceptions(full);
    form->ShowExceptionCount(full.size());
    form->show();
    form->FillOccurrenceList(Day(1999, 3, 15));

    form->DisableShownDate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogs.shown[0].Text, kTooManyDisabledDates);
    EXPECT_EQ(form->Exceptions().Dates(), full);
    EXPECT_EQ(form->disabledDates->count(), 255);
    EXPECT_EQ(form->disabledDayNumbers->count(), 255);
    EXPECT_EQ(form->disabledCount->text(), "255");
    EXPECT_EQ(SelDateColour(), QColor(Qt::white));

    // Enabling one makes room again.
    TypeDate(form->disabledDates->item(0)->text());
    form->EnableShownDate();
    form->FillOccurrenceList(Day(1999, 3, 15));
    form->DisableShownDate();
    EXPECT_EQ(form->Exceptions().Size(), 255u);
    EXPECT_EQ(form->Exceptions().Dates().back(), Day(1999, 3, 15));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(OccurrenceDialogTest, ClosingLeavesAllChosenForSaving)
{
    // The program's own dialogs, connected as the program connects them.
    QTemporaryDir dir;
    app::Application program(services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString());
    OccurrenceDialog &occurrences = program.Occurrences();
    RepeatSaveDialog &save = program.RepeatSave();
    occurrences.SetEditRecord(WeeklyMondays(Day(1999, 3, 1)));
    save.SetChoice(RepeatSaveChoice::ThisAndFuture);

    occurrences.show();
    QTest::mouseClick(occurrences.exitButton, Qt::LeftButton);
    EXPECT_FALSE(occurrences.isVisible());
    EXPECT_EQ(save.Choice(), RepeatSaveChoice::All);

    // Escape closes it too, and has the same effect.
    save.SetChoice(RepeatSaveChoice::JustThisOne);
    occurrences.show();
    QTest::keyClick(&occurrences, Qt::Key_Escape);
    EXPECT_FALSE(occurrences.isVisible());
    EXPECT_EQ(save.Choice(), RepeatSaveChoice::All);

    // A modal run ends with Exit, the same way.
    save.SetChoice(RepeatSaveChoice::ThisAndPrevious);
    occurrences.FillOccurrenceList(Day(1999, 3, 15));
    QTimer::singleShot(0, occurrences.exitButton, &QPushButton::click);
    occurrences.exec();
    EXPECT_EQ(save.Choice(), RepeatSaveChoice::All);
}

TEST_F(OccurrenceDialogTest, EveryWayOutSaysItClosed)
{
    QSignalSpy closed(form.get(), &OccurrenceDialog::closed);
    form->show();
    form->ExitDialog();
    EXPECT_FALSE(form->isVisible());
    form->FillOccurrenceList(Day(1999, 3, 15));
    QTimer::singleShot(0, form->exitButton, &QPushButton::click);
    form->exec();
    EXPECT_EQ(closed.count(), 2);
}

// A click on the item's round button: only the button and its text take clicks.
void ClickItem(QRadioButton *item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2)); }

class RepeatChoiceDialogsTest : public ::testing::Test {};

TEST_F(RepeatChoiceDialogsTest, SaveDialogAsDesigned)
{
    RepeatSaveDialog form;
    EXPECT_EQ(form.windowTitle(), "Select Repeat mode");
    EXPECT_EQ(form.size(), QSize(205, 137));
    EXPECT_EQ(form.choiceGroup->title(), "Change Repeating entry");
    const char *items[] = {"All", "Just this one", "This and all future", "This and all previous"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(form.choiceButtons[i]->text(), items[i]);
    EXPECT_EQ(form.allAdvice->text(), "Set to 'All' if you have Enabled ");
    EXPECT_EQ(form.allAdvice2->text(), "or Disabled an Occurance.");
    EXPECT_EQ(form.okButton->text(), "OK");
    EXPECT_EQ(form.cancelButton->text(), "Cancel");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Choice(), RepeatSaveChoice::All);
}

TEST_F(RepeatChoiceDialogsTest, EraseDialogAsDesigned)
{
    RepeatEraseDialog form;
    EXPECT_EQ(form.windowTitle(), "Select Action");
    EXPECT_EQ(form.size(), QSize(217, 121));
    EXPECT_EQ(form.choiceGroup->title(), "Erase Repeating entry");
    EXPECT_EQ(form.choiceButtons[0]->text(), "All");
    EXPECT_EQ(form.choiceButtons[1]->text(), "Just this one");
    EXPECT_EQ(form.okButton->text(), "OK");
    EXPECT_EQ(form.cancelButton->text(), "Cancel");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Choice(), RepeatEraseChoice::All);
}

TEST_F(RepeatChoiceDialogsTest, SaveChoicesRoundTripAndFollowClicks)
{
    RepeatSaveDialog form;
    form.show();
    const RepeatSaveChoice choices[] = {RepeatSaveChoice::ThisAndPrevious, RepeatSaveChoice::JustThisOne,
                                        RepeatSaveChoice::ThisAndFuture, RepeatSaveChoice::All};
    for (RepeatSaveChoice choice : choices) {
        form.SetChoice(choice);
        EXPECT_EQ(form.Choice(), choice);
        EXPECT_TRUE(form.choiceButtons[static_cast<std::size_t>(choice)]->isChecked());
    }
    for (std::size_t i : {2u, 3u, 1u, 0u}) {
        ClickItem(form.choiceButtons[i]);
        EXPECT_EQ(form.Choice(), static_cast<RepeatSaveChoice>(i));
    }
}

TEST_F(RepeatChoiceDialogsTest, EraseChoicesRoundTripAndFollowClicks)
{
    RepeatEraseDialog form;
    form.show();
    for (RepeatEraseChoice choice : {RepeatEraseChoice::JustThisOne, RepeatEraseChoice::All}) {
        form.SetChoice(choice);
        EXPECT_EQ(form.Choice(), choice);
    }
    ClickItem(form.choiceButtons[1]);
    EXPECT_EQ(form.Choice(), RepeatEraseChoice::JustThisOne);
    ClickItem(form.choiceButtons[0]);
    EXPECT_EQ(form.Choice(), RepeatEraseChoice::All);
}

TEST_F(RepeatChoiceDialogsTest, SaveDialogResultsAndChoiceKeptBetweenShowings)
{
    RepeatSaveDialog form;
    QTimer::singleShot(0, &form, [&form] {
        ClickItem(form.choiceButtons[2]);
        form.okButton->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.Choice(), RepeatSaveChoice::ThisAndFuture);

    // Shown again, it still offers the last choice; Cancel answers with the cancel result.
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_TRUE(form.choiceButtons[2]->isChecked());
        form.cancelButton->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(form.Choice(), RepeatSaveChoice::ThisAndFuture);
}

TEST_F(RepeatChoiceDialogsTest, EraseDialogResultsAndChoiceKeptBetweenShowings)
{
    RepeatEraseDialog form;
    QTimer::singleShot(0, &form, [&form] {
        ClickItem(form.choiceButtons[1]);
        form.okButton->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.Choice(), RepeatEraseChoice::JustThisOne);

    QTimer::singleShot(0, form.cancelButton, &QPushButton::click);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(form.Choice(), RepeatEraseChoice::JustThisOne);

    // Enter presses the default button, OK.
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Return); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

} // namespace
} // namespace tessaryn
