// Alarms in the running program: the minute timer's tick scans at the clock's moment, the alarm
// window shows each alarm due and is answered through its buttons, and the answers switch the
// alarm scheduler's timers. At start-up the alarms missed since the last scan of the run before are
// listed. The clock is fixed and each tick is called, so nothing waits on real time.

#include "app/application.h"
#include "app/configuration.h"
#include "data/diary_writer.h"
#include "editor/repeat_save_dialog.h"
#include "engine/alarm_scan.h"
#include "tests/layout_faults.h"
#include "tests/engine/engine_fixtures.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QTest>
#include <QTimer>
#include <QTableWidget>

#include <optional>

namespace tessaryn::app {
namespace {

using test::Day;
using test::Entry;
using test::Repeating;

const int kToday = test::kTestToday; // Thursday 24 December 2026

DiaryEntry WithAlarm(DiaryEntry e, int daysBefore, int minutes)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~0x08);
    e.AlarmOffset = MakeAlarmOffset(daysBefore, minutes);
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    return e;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WriteDiary(const QString &path, const EntryTable &entries)
{
    const BuildResult image = BuildDiaryImage(entries);
    ASSERT_FALSE(image.Error);
    WriteFile(path, QByteArray(reinterpret_cast<const char *>(image.Bytes.data()),
                               static_cast<qsizetype>(image.Bytes.size())));
}

enum class Answer { Yes, No, All };

// What the window showed for one alarm, and the timers while it did.
struct Rung {
    int Record;
    QString Time, Date, Text;
    bool Beeping, Scanning;
    std::vector<std::string> Clipped;
    QString Focus; // the button Enter presses
};

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.Show();
        // The window waits for no one: each alarm shown takes the next scripted answer.
        alarm.SetWaitForAnswer([this] {
            alarm.show();
            rung.push_back({alarm.RingingRecord(), alarm.timeLabel->text(), alarm.dateLabel->text(),
                            alarm.textLabel->text(), alarms.beepTimer->isActive(), alarms.minuteTimer->isActive(),
                            test::LayoutFaults(alarm),
                            alarm.focusWidget() != nullptr ? alarm.focusWidget()->objectName() : QString()});
            if (answers.empty()) {
                ADD_FAILURE() << "an alarm more than answers: record " << alarm.RingingRecord();
                alarm.noButton->click();
                return;
            }
            const Answer answer = answers.front();
            answers.erase(answers.begin());
            QPushButton *button = answer == Answer::Yes  ? alarm.yesButton
                                  : answer == Answer::No ? alarm.noButton
                                                         : alarm.allButton;
            button->setFocus(); // as the press of a mouse or the Tab key leaves it
            button->click();
        });
    }

    // A tick of the minute timer at `minutes` past midnight of `day`, the alarms it shows taking
    // `script` in turn; returns what they showed.
    std::vector<Rung> Tick(int day, int minutes, std::vector<Answer> script = {})
    {
        clock.Set({static_cast<std::uint16_t>(day), minutes, 0});
        answers = std::move(script);
        rung.clear();
        alarms.MinuteTick();
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left over";
        EXPECT_FALSE(alarm.isVisible());
        return rung;
    }

    static std::vector<int> Records(const std::vector<Rung> &shown)
    {
        std::vector<int> records;
        for (const Rung &r : shown)
            records.push_back(r.Record);
        return records;
    }

    bool Idle() const { return alarms.minuteTimer->isActive() && !alarms.beepTimer->isActive(); }

    QTemporaryDir dir;
    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    Application program{services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
    const EntryTable &entries = session.Store().Entries;
    MainWindow &main = program.Main();
    AlarmWindow &alarm = program.Alarm();
    AlarmScheduler &alarms = program.Alarms();
    std::vector<Answer> answers;
    std::vector<Rung> rung;
};

TEST_F(AlarmTest, RingsFromItsMomentTwoInOnePassAndYesCancelsEach)
{
    const std::string longText = "Dentist appointment with Dr Hale: bring the insurance card and the X-rays";
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday, longText), 0, 9 * 60),
               WithAlarm(Entry(kUntimed, kToday + 2, "Party at Kim's"), 2, 9 * 60)});
    EXPECT_TRUE(Idle());

    EXPECT_TRUE(Tick(kToday, 9 * 60 - 1).empty());
    EXPECT_TRUE(Idle());

    const std::vector<Rung> shown = Tick(kToday, 9 * 60, {Answer::Yes, Answer::Yes});
    ASSERT_EQ(Records(shown), (std::vector<int>{0, 1}));
    EXPECT_EQ(shown[0].Time, "Alarm time: 09:00:00");
    EXPECT_EQ(shown[0].Date, "Thu, Dec 24, 2026");
    EXPECT_EQ(shown[0].Text, QString::fromStdString("\"" + longText.substr(0, 50) + "\""));
    EXPECT_EQ(shown[1].Date, "Sat, Dec 26, 2026"); // the entry's date, two days on
    EXPECT_EQ(shown[1].Text, "\"Party at Kim's\"");
    for (const Rung &r : shown) {
        EXPECT_TRUE(r.Beeping);
        EXPECT_FALSE(r.Scanning); // no second scan starts while one waits
        // Every caption fits, the fifty characters too; the bell hangs from the top edge.
        EXPECT_EQ(r.Clipped, (std::vector<std::string>{"firstBell \"\": lies outside alarmPanel",
                                                       "firstBell \"\": lies outside the window",
                                                       "secondBell \"\": lies outside alarmPanel",
                                                       "secondBell \"\": lies outside the window"}));
    }
    EXPECT_TRUE(Idle());
    EXPECT_EQ(entries[0].AlarmArmed, 0);
    EXPECT_EQ(entries[1].AlarmArmed, 0);
    EXPECT_TRUE(Tick(kToday, 9 * 60 + 30).empty());
    EXPECT_FALSE(session.HasUnsavedChanges()); // the diary file has nothing to say about it

    // Each alarm went to the desktop too, with its time and whole text.
    ASSERT_EQ(services.notifier.shown.size(), 2u);
    EXPECT_EQ(services.notifier.shown[0].Title, "Alarm");
    EXPECT_EQ(services.notifier.shown[0].Text, "09:00  " + longText);
    EXPECT_EQ(services.notifier.shown[1].Text, "09:00  Party at Kim's");

    // In front of every window; fifty characters fit the window's width or say so in a tip.
    EXPECT_TRUE(alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    DueAlarm widest;
    widest.TextLabel = "\"" + std::string(50, 'W') + "\"";
    alarm.ShowAlarm(widest);
    const QLabel *text = alarm.textLabel;
    EXPECT_TRUE(QFontMetrics(text->font()).horizontalAdvance(text->text()) <= text->width() ||
                text->toolTip() == text->text());
}

TEST_F(AlarmTest, NoLetsItRingOnAndItComesBackAtTheNextScan)
{
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday), 0, 9 * 60)});
    ASSERT_EQ(Tick(kToday, 10 * 60, {Answer::No}).size(), 1u);
    EXPECT_TRUE(alarms.minuteTimer->isActive());
    EXPECT_TRUE(alarms.beepTimer->isActive());
    EXPECT_EQ(entries[0].AlarmArmed, 1);

    // The beep goes on, and the bell swings with it.
    const int beeps = services.dialogs.beeps;
    std::vector<bool> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(alarm.firstBell->isVisibleTo(alarm.alarmPanel));
        EXPECT_NE(first.back(), alarm.secondBell->isVisibleTo(alarm.alarmPanel));
        alarms.BeepTick();
    }
    EXPECT_EQ(first, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(services.dialogs.beeps, beeps + 3);

    ASSERT_EQ(Tick(kToday, 10 * 60, {Answer::Yes}).size(), 1u);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(services.notifier.shown.size(), 1u); // the desktop is told once, not every 30 s
}

// An alarm that comes back stands where the last showing was left, even when the desktop (or a
// person dragging it) moved it there rather than the program.
TEST_F(AlarmTest, EachShowingStandsWhereTheLastWasLeft)
{
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday), 0, 9 * 60)});
    std::vector<QPoint> places;
    alarm.SetWaitForAnswer([this, &places] {
        alarm.show();
        QApplication::processEvents();
        places.push_back(alarm.pos());
        if (places.size() == 1) { // dragged by its title bar: the desktop moves the window
            alarm.windowHandle()->setFramePosition(alarm.pos() + QPoint(-120, 40));
            QApplication::processEvents();
            places.back() = alarm.pos();
        }
        alarm.noButton->click();
    });
    for (int scan = 0; scan < 3; ++scan) {
        clock.Set({static_cast<std::uint16_t>(kToday), 10 * 60, 0});
        alarms.MinuteTick();
    }
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
}

TEST_F(AlarmTest, AllSwitchesAlarmsOffUntilAlarmIsCheckedAgain)
{
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday, "first"), 0, 9 * 60),
               WithAlarm(Entry(kTimed, kToday, "second"), 0, 9 * 60)});
    // "All" ends the pass: the second alarm due is not shown after it.
    EXPECT_EQ(Records(Tick(kToday, 9 * 60, {Answer::All})), (std::vector<int>{0}));
    EXPECT_FALSE(main.alarmAction->isChecked());
    EXPECT_FALSE(alarms.minuteTimer->isActive());
    EXPECT_FALSE(alarms.beepTimer->isActive());

    main.alarmAction->trigger();
    EXPECT_TRUE(main.alarmAction->isChecked());
    EXPECT_TRUE(Idle());
    // All cancels no alarm: both ring at the next scan, and reach the desktop again; each opens
    // on Yes, not on the All pressed before.
    const std::vector<Rung> again = Tick(kToday, 9 * 60 + 1, {Answer::Yes, Answer::Yes});
    EXPECT_EQ(Records(again), (std::vector<int>{0, 1}));
    for (const Rung &r : again)
        EXPECT_EQ(r.Focus, "yesButton");
    EXPECT_EQ(services.notifier.shown.size(), 3u);
}

// Unchecking Options > Alarm silences a beep that "No" left ringing; checking it again scans
// without the beep.
TEST_F(AlarmTest, UncheckingAlarmStopsARingingBeep)
{
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday), 0, 9 * 60)});
    ASSERT_EQ(Tick(kToday, 10 * 60, {Answer::No}).size(), 1u);
    ASSERT_TRUE(alarms.beepTimer->isActive());
    main.alarmAction->trigger();
    EXPECT_FALSE(alarms.AlarmsOn());
    EXPECT_FALSE(alarms.minuteTimer->isActive());
    EXPECT_FALSE(alarms.beepTimer->isActive());
    main.alarmAction->trigger();
    EXPECT_TRUE(alarms.AlarmsOn());
    EXPECT_TRUE(Idle());
}

// The question the three answers answer is said as the window opens and with each of them; the
// label alone, one word between dashes, is passed over by a screen reader.
TEST_F(AlarmTest, TheQuestionIsTheWindowsAndEachAnswersDescription)
{
    for (QWidget *w : std::initializer_list<QWidget *>{&alarm, alarm.yesButton, alarm.noButton, alarm.allButton}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description), "Cancel?");
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(alarm.cancelLabel)->text(QAccessible::Name), "Cancel?");
    EXPECT_EQ(alarm.cancelLabel->text(), "----------Cancel?----------");
}

TEST_F(AlarmTest, EscapeAnswersNo)
{
    test::LoadEntries(session, {WithAlarm(Entry(kTimed, kToday), 0, 9 * 60)});
    alarm.SetWaitForAnswer([this] {
        alarm.show();
        QTest::keyClick(&alarm, Qt::Key_Escape);
    });
    Tick(kToday, 9 * 60);
    EXPECT_TRUE(alarms.minuteTimer->isActive());
    EXPECT_TRUE(alarms.beepTimer->isActive());
    EXPECT_EQ(entries[0].AlarmArmed, 1);
}

TEST_F(AlarmTest, YesOnARepeatingEntryHoldsUntilTheEntryIsStoredOrTheDiaryLoaded)
{
    test::LoadEntries(session, {WithAlarm(Repeating(kDaily, kToday - 5), 0, 9 * 60)});
    EXPECT_EQ(Tick(kToday, 9 * 60, {Answer::Yes}).size(), 1u);
    EXPECT_TRUE(Tick(kToday + 1, 9 * 60).empty()); // the record is answered, not the day

    // Stored unchanged in the editor, for all its occurrences.
    services.dialogs.modalAnswers = {[this] { program.Editor().saveButton->click(); },
                                     [this] { program.RepeatSave().accept(); }};
    program.Editor().EditEntry({0, kUntimed});
    EXPECT_EQ(Tick(kToday + 1, 9 * 60, {Answer::Yes}).size(), 1u);

    const QString path = dir.filePath("daily.ivr");
    WriteDiary(path, entries);
    ASSERT_TRUE(main.Files().LoadFile(path.toStdString(), true));
    EXPECT_EQ(Tick(kToday + 1, 9 * 60 + 1, {Answer::Yes}).size(), 1u);
}

// The program started on a diary and a configuration file of the test's making.
class MissedAlarmsTest : public ::testing::Test {
protected:
    void Start(const QByteArray &ini, const std::vector<DiaryEntry> &diary)
    {
        if (!ini.isEmpty())
            WriteFile(IniPath(), ini);
        WriteDiary(DiaryPath(), diary);
        program.emplace(services.Services(), std::vector<std::string>{DiaryPath().toStdString()},
                        IniPath().toStdString());
        program->Alarm().SetWaitForAnswer([this] { program->Alarm().yesButton->click(); });
        program->Show();
    }

    QString IniPath() const { return dir.filePath("Ivarel.Ini"); }
    QString DiaryPath() const { return dir.filePath("diary.ivr"); }
    std::optional<AlarmMoment> Remembered() const
    {
        return ReadLastAlarmScan(platform::IniFile(IniPath().toStdString()));
    }

    // Each line of the list as "time | date | text".
    QStringList Lines()
    {
        QStringList lines;
        const QTableWidget *list = program->MissedAlarms().alarmList;
        for (int i = 0; i < list->rowCount(); ++i)
            lines << list->item(i, 0)->text() + " | " + list->item(i, 1)->text() + " | " + list->item(i, 2)->text();
        return lines;
    }

    QTemporaryDir dir;
    test::TestServices services;
    std::optional<Application> program;
};

const int kSunday = Day(2026, 12, 20);

std::vector<DiaryEntry> AroundChristmas()
{
    return {
        WithAlarm(Entry(kTimed, kSunday - 1, "Saturday night"), 0, 23 * 60),     // 0: before
        WithAlarm(Entry(kTimed, kSunday, "Sunday early"), 0, 8 * 60),             // 1: at the close
        WithAlarm(Entry(kUntimed, kSunday + 1, "Carols"), 0, 18 * 60 + 30),       // 2
        WithAlarm(Repeating(kDaily, Day(2026, 12, 1)), 0, 7 * 60),                // 3: every morning
        WithAlarm(Entry(kTimed, kToday + 1, "Christmas lunch"), 1, 9 * 60 + 30),  // 4: a day before
        WithAlarm(Entry(kTimed, kToday, "Late"), 0, 10 * 60 + 1),                 // 5: after the start
    };
}

TEST_F(MissedAlarmsTest, ClosedOnSundayStartedOnThursdayListsTheAlarmsInBetween)
{
    Start("[Alarms]\nLast scan=2026-12-20 08:00\n", AroundChristmas());
    const MissedAlarmsWindow &missed = program->MissedAlarms();
    EXPECT_TRUE(missed.isVisible());
    EXPECT_EQ(test::LayoutFaults(missed), std::vector<std::string>{});
    EXPECT_EQ(Lines(), (QStringList{
                           "21/12/2026 07:00 | Mon, Dec 21, 2026 | entry",
                           "21/12/2026 18:30 | Mon, Dec 21, 2026 | Carols",
                           "22/12/2026 07:00 | Tue, Dec 22, 2026 | entry",
                           "23/12/2026 07:00 | Wed, Dec 23, 2026 | entry",
                           "24/12/2026 07:00 | Thu, Dec 24, 2026 | entry",
                           "24/12/2026 09:30 | Fri, Dec 25, 2026 | Christmas lunch",
                       }));
    // Listed, not rung: no alarm window, no notification, nothing changed in the diary.
    EXPECT_EQ(program->Alarm().RingingRecord(), -1);
    EXPECT_TRUE(services.notifier.shown.empty());
    EXPECT_FALSE(program->Session().HasUnsavedChanges());
    for (const DiaryEntry &e : program->Session().Store().Entries)
        EXPECT_EQ(e.AlarmArmed, 1);
    EXPECT_EQ(Remembered(), (AlarmMoment{kToday, 10 * 60}));

    // A double-click opens the entry of its line in the editor.
    QTableWidget *list = missed.alarmList;
    const QRect carols = list->visualItemRect(list->item(1, 2));
    QString opened;
    services.dialogs.modalAnswers.push_back([this, &opened] {
        opened = program->Editor().entryText->toPlainText();
        program->Editor().cancelButton->click();
    });
    // A double-click as the mouse makes it: the press of a click, then the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, carols.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, carols.center());
    EXPECT_EQ(opened, "Carols");

    // Enter in the list presses OK, the window's default: it opens nothing.
    program->MissedAlarms().activateWindow();
    list->setFocus();
    opened.clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, "");
    EXPECT_FALSE(missed.isVisible());
    // The Open button opens the selected line.
    program->MissedAlarms().show();
    list->setCurrentCell(1, 0);
    services.dialogs.modalAnswers.push_back([this, &opened] {
        opened = program->Editor().entryText->toPlainText();
        program->Editor().cancelButton->click();
    });
    program->MissedAlarms().openButton->click();
    EXPECT_EQ(opened, "Carols");
    missed.okButton->click();
    EXPECT_FALSE(missed.isVisible());

    // Every scan remembers its moment for the next start.
    services.clock.Set({static_cast<std::uint16_t>(kToday), 10 * 60 + 30, 0});
    program->Alarms().MinuteTick();
    EXPECT_EQ(Remembered(), (AlarmMoment{kToday, 10 * 60 + 30}));
}

// A screen reader meets a table of alarms (a tree was read by its name alone) and, as the list
// takes the focus, lands on its first row, current and selected.
TEST_F(MissedAlarmsTest, ATableWhoseFirstRowIsCurrentAsTheListTakesTheFocus)
{
    Start("[Alarms]\nLast scan=2026-12-20 08:00\n", AroundChristmas());
    MissedAlarmsWindow &missed = program->MissedAlarms();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(missed.alarmList);
    EXPECT_EQ(list->role(), QAccessible::Table);
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_EQ(list->tableInterface()->rowCount(), 6);

    missed.okButton->setFocus();
    QApplication::setActiveWindow(&missed);
    missed.alarmList->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{0});
    QAccessibleInterface *current = list->tableInterface()->cellAt(missed.alarmList->currentRow(), 0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), "21/12/2026 07:00");
    EXPECT_TRUE(current->state().selected);
}

TEST_F(MissedAlarmsTest, StartsThatListNone)
{
    struct Case {
        const char *name;
        QByteArray ini;
        AlarmMoment remembered; // afterwards
    } cases[] = {
        {"first start", "", {kToday, 10 * 60}},
        {"alarms off", "[Main menu]\nAlarm=0\n[Alarms]\nLast scan=2026-12-20 08:00\n", {kSunday, 8 * 60}},
        {"the clock put back", "[Alarms]\nLast scan=2026-12-25 08:00\n", {kToday, 10 * 60}},
    };
    for (const Case &c : cases) {
        QFile::remove(IniPath());
        program.reset();
        Start(c.ini, AroundChristmas());
        EXPECT_FALSE(program->MissedAlarms().isVisible()) << c.name;
        EXPECT_TRUE(Lines().isEmpty()) << c.name;
        EXPECT_EQ(Remembered(), c.remembered) << c.name;
    }
}

TEST_F(MissedAlarmsTest, LooksBackThirtyDaysAtMost)
{
    Start("[Alarms]\nLast scan=2026-10-01 08:00\n", {WithAlarm(Repeating(kDaily, Day(2026, 9, 1)), 0, 11 * 60)});
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 30);
    EXPECT_TRUE(lines.front().startsWith("24/11/2026 11:00")) << lines.front().toStdString();
    EXPECT_TRUE(lines.back().startsWith("23/12/2026 11:00")) << lines.back().toStdString();
}

} // namespace
} // namespace tessaryn::app
