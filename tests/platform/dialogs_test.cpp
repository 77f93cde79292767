// Message boxes and file dialogs: the Qt windows, answered by the test as a person would, and the
// scripted double the other tests use.

#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>
#include <ostream>

// Readable failures: Qt's strings as text rather than as arrays of 16-bit units.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tessaryn::platform {
namespace {

// Runs `act` on the next modal window once it is open, so the test can look at it and close it.
void OnNextModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Looks at the next message box, then answers it with `key`.
void AnswerNextBox(int key, SeenBox &seen)
{
    OnNextModal([&seen, key](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
}

TEST(QtDialogs, MessageShowsTheKindAndThePlainText)
{
    QApplication::setApplicationName("Tessaryn"); // as the program names itself
    const struct {
        MessageKind kind;
        QMessageBox::Icon icon;
    } cases[] = {
        {MessageKind::Warning, QMessageBox::Warning},
        {MessageKind::Information, QMessageBox::Information},
        {MessageKind::Confirmation, QMessageBox::Question},
        {MessageKind::Error, QMessageBox::Critical},
    };
    QtDialogs dialogs;
    for (const auto &c : cases) {
        SeenBox seen;
        AnswerNextBox(Qt::Key_Return, seen);
        dialogs.Message(c.kind, "File not found: \"<b>x</b>.ivr\"", true);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, "Tessaryn");
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_EQ(seen.text, "File not found: \"<b>x</b>.ivr\"");
    }

    // A refusal offers Cancel alone, which Enter and Escape both press.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SeenBox seen;
        AnswerNextBox(key, seen);
        dialogs.Message(MessageKind::Warning, "No Data To Add !!", false, MessageButtons::Cancel);
        EXPECT_EQ(seen.buttons, QMessageBox::Cancel);
        EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
    }
}

// A box of a few words is still wide enough for its caption in a bold title-bar face, with room
// left for the window's icon and buttons (100 pixels is less than any desktop's three buttons).
TEST(QtDialogs, ASmallBoxShowsItsCaptionWhole)
{
    QApplication::setApplicationName("Tessaryn");
    QtDialogs dialogs;
    const std::function<void()> boxes[] = {
        [&] { dialogs.Message(MessageKind::Information, "Text not found", true); },
        [&] { dialogs.AskYesNo("Print?"); },
        [&] { dialogs.Choose(MessageKind::Warning, "Go?", {"Yes", "No"}); },
    };
    for (const auto &show : boxes) {
        int width = 0, wanted = 0;
        OnNextModal([&](QWidget *modal) {
            QFont bold = modal->font();
            bold.setBold(true);
            wanted = QFontMetrics(bold).horizontalAdvance(modal->windowTitle()) + 100;
            width = modal->width();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        show();
        EXPECT_GE(width, wanted);
    }
}

// A screen reader reads an alert's text from its labels that cannot take the focus; with the
// text's label focusable it said the title and the buttons alone.
TEST(QtDialogs, ABoxsTextIsALabelThatTakesNoFocus)
{
    QtDialogs dialogs;
    const std::string text = "Print may not work if Windows is set to 32 bit color!\n\r  PRINT? ";
    const std::function<void()> boxes[] = {
        [&] { dialogs.Message(MessageKind::Error, text); },
        [&] { dialogs.AskYesNo(text, false, MessageKind::Warning); },
        [&] { dialogs.Choose(MessageKind::Warning, text, {"Yes", "No"}); },
    };
    for (const auto &show : boxes) {
        QAccessible::Role role = QAccessible::NoRole;
        int labels = 0, focusableLabels = 0;
        OnNextModal([&](QWidget *modal) {
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(modal);
            ASSERT_NE(box, nullptr);
            role = box->role();
            for (int i = 0; i < box->childCount(); ++i) {
                const QAccessibleInterface *child = box->child(i);
                if (child->role() == QAccessible::StaticText && child->text(QAccessible::Name) == QString::fromStdString(text)) {
                    ++labels;
                    focusableLabels += child->state().focusable ? 1 : 0;
                }
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        show();
        EXPECT_EQ(role, QAccessible::AlertMessage);
        EXPECT_EQ(labels, 1);
        EXPECT_EQ(focusableLabels, 0);
    }
}

// The boxes open over the window a DialogOwner names, though another window is active: a
// question and its error box stay with the window that asked.
TEST(QtDialogs, BoxesOpenOverTheWindowThatAsked)
{
    QWidget asker, other;
    asker.show();
    other.show();
    QtDialogs dialogs;
    std::vector<QWidget *> parents;
    auto answer = [&](int key) {
        OnNextModal([&parents, key](QWidget *modal) {
            parents.push_back(modal->parentWidget());
            QTest::keyClick(modal, static_cast<Qt::Key>(key));
        });
    };
    QApplication::setActiveWindow(&other);
    {
        const DialogOwner owner(dialogs, &asker);
        answer(Qt::Key_Escape);
        dialogs.AskText("Go to Date", "Date:", "x");
        QApplication::setActiveWindow(&other);
        answer(Qt::Key_Return);
        dialogs.Message(MessageKind::Error, "\"x\" is not a valid date.");
    }
    QApplication::setActiveWindow(&other);
    answer(Qt::Key_Return);
    dialogs.Message(MessageKind::Information, "Text not found"); // no owner named: the active one
    EXPECT_EQ(parents, (std::vector<QWidget *>{&asker, &asker, &other}));
}

TEST(QtDialogs, AskYesNoDefaultsToYesAndEscapeIsNo)
{
    QtDialogs dialogs;
    SeenBox seen;
    AnswerNextBox(Qt::Key_Return, seen);
    EXPECT_TRUE(dialogs.AskYesNo("File as changed !\nSave the file ?", true));
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.text, "File as changed !\nSave the file ?");

    AnswerNextBox(Qt::Key_Escape, seen);
    EXPECT_FALSE(dialogs.AskYesNo("Print?", false, MessageKind::Warning));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);

    OnNextModal([](QWidget *modal) { qobject_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(dialogs.AskYesNo("Again?"));
}

// An import report as long as a large calendar gives: `lines` skipped events, each with a
// summary of 255 characters (the longest the diary keeps).
std::string LongReport(int lines)
{
    std::string report = "Entries to add: 0\nSkipped (" + std::to_string(lines) + "):\n";
    for (int i = 0; i < lines; ++i)
        report += "  event-" + std::to_string(i) + "@example.org  \"" + std::string(250, 'a') + " " +
                  std::to_string(10000 + i) + "\": longer than a day\n";
    return report;
}

struct SeenReport {
    QString text;
    QString question;
    bool readOnly = false;
    bool scrolls = false;         // the report's box scrolls up and down
    bool scrollsSideways = true;  // a line runs off the box's side
    bool fitsScreen = false;      // the whole dialog is on the screen's free area
    bool buttonsShown = false;    // every button is shown, inside the dialog
    QSize size;
    QDialogButtonBox::StandardButtons buttons;
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton;
};

// Looks at the next report dialog once it is shown, then lets `answer` close it.
void AnswerNextReport(SeenReport &seen, std::function<void(QDialog *, QDialogButtonBox *)> answer)
{
    OnNextModal([&seen, answer](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        auto *report = dialog->findChild<QPlainTextEdit *>("report");
        auto *question = dialog->findChild<QLabel *>("question");
        auto *answers = dialog->findChild<QDialogButtonBox *>("answers");
        ASSERT_TRUE(report && question && answers);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        seen.text = report->toPlainText();
        seen.question = question->text();
        seen.readOnly = report->isReadOnly();
        seen.scrolls = report->verticalScrollBar()->maximum() > 0;
        seen.scrollsSideways = report->horizontalScrollBar()->maximum() > 0;
        seen.fitsScreen = dialog->screen()->availableGeometry().contains(dialog->frameGeometry());
        seen.size = dialog->size();
        seen.buttons = answers->standardButtons();
        seen.buttonsShown = true;
        for (QAbstractButton *button : answers->buttons()) {
            const QRect place(button->mapTo(dialog, QPoint(0, 0)), button->size());
            seen.buttonsShown = seen.buttonsShown && button->isVisible() && dialog->rect().contains(place);
            if (auto *push = qobject_cast<QPushButton *>(button); push && push->isDefault())
                seen.defaultButton = answers->standardButton(button);
        }
        answer(dialog, answers);
    });
}

TEST(QtDialogs, ShowReportFitsTheScreenWhateverTheReportsLength)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        const char *name;
        std::string report;
        bool scrolls;
    } cases[] = {
        {"one short line", "Entries to add: 1\n", false},
        {"one line of 255 characters without a space", "Skipped (1):\n" + std::string(255, 'x') + "\n", false},
        {"eight lines, one of them wrapped", "1\n2\n3\n4\n5\n6\n" + std::string(255, 'x') + "\n", false},
        {"200 lines of 255 characters", LongReport(200), true},
    };
    QtDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeenReport seen;
        AnswerNextReport(seen, [](QDialog *dialog, QDialogButtonBox *) { dialog->reject(); });
        dialogs.ShowReport(MessageKind::Confirmation, c.report, "Add these entries to the diary?");
        EXPECT_EQ(seen.text.toStdString() + "\n", c.report); // all of it, without an empty line below
        EXPECT_EQ(seen.question, "Add these entries to the diary?");
        EXPECT_TRUE(seen.readOnly);
        EXPECT_EQ(seen.scrolls, c.scrolls);
        EXPECT_FALSE(seen.scrollsSideways);
        EXPECT_TRUE(seen.fitsScreen) << seen.size.width() << " x " << seen.size.height();
        EXPECT_TRUE(seen.buttonsShown);
        // Never larger than a sensible dialog, however large the screen.
        EXPECT_LE(seen.size.width(), std::min(640, screen.width()));
        EXPECT_LE(seen.size.height(), std::min(480, screen.height()));
        if (!c.scrolls) {
            EXPECT_LT(seen.size.height(), 240); // a short report gets a small dialog
        }
    }
}

TEST(QtDialogs, ShowReportAnswersYesOnlyForYes)
{
    const auto press = [](QDialogButtonBox::StandardButton button) {
        return [button](QDialog *, QDialogButtonBox *answers) { answers->button(button)->click(); };
    };
    const auto key = [](Qt::Key k) {
        return [k](QDialog *dialog, QDialogButtonBox *) {
            auto *report = dialog->findChild<QPlainTextEdit *>("report");
            report->setFocus(); // where the focus is after scrolling through the report
            QTest::keyClick(report, k);
        };
    };
    const struct {
        const char *name;
        MessageButtons buttons;
        std::function<void(QDialog *, QDialogButtonBox *)> answer;
        bool yes;
    } cases[] = {
        {"Yes pressed", MessageButtons::YesNo, press(QDialogButtonBox::Yes), true},
        {"Enter", MessageButtons::YesNo, key(Qt::Key_Return), true},
        {"No pressed", MessageButtons::YesNo, press(QDialogButtonBox::No), false},
        {"Escape", MessageButtons::YesNo, key(Qt::Key_Escape), false},
        {"the close button", MessageButtons::YesNo, [](QDialog *dialog, QDialogButtonBox *) { dialog->close(); }, false},
        {"OK alone, pressed with Enter", MessageButtons::Ok, key(Qt::Key_Return), false},
    };
    QtDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeenReport seen;
        bool closed = false;
        AnswerNextReport(seen, [&](QDialog *dialog, QDialogButtonBox *answers) {
            c.answer(dialog, answers);
            closed = !dialog->isVisible();
        });
        EXPECT_EQ(dialogs.ShowReport(MessageKind::Confirmation, LongReport(200), "Add these entries to the diary?", c.buttons), c.yes);
        EXPECT_TRUE(closed);
        const bool yesNo = c.buttons == MessageButtons::YesNo;
        EXPECT_EQ(seen.buttons, yesNo ? QDialogButtonBox::Yes | QDialogButtonBox::No : QDialogButtonBox::Ok);
        EXPECT_EQ(seen.defaultButton, yesNo ? QDialogButtonBox::Yes : QDialogButtonBox::Ok);
    }
}

// The files a file dialog offers for choosing, once at least `count` of them have appeared: the
// folder is read in the background, so they show up a moment after the dialog opens.
QStringList OfferedFiles(QFileDialog *dialog, int count)
{
    auto *model = dialog->findChild<QFileSystemModel *>();
    EXPECT_NE(model, nullptr);
    if (model == nullptr)
        return {};
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    const auto offered = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex item = model->index(row, 0, folder);
            if (!model->isDir(item) && (model->flags(item) & Qt::ItemIsEnabled))
                names << model->fileName(item);
        }
        names.sort();
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered().size() >= count; }, 5000));
    return offered();
}

// The file-name box of a file dialog.
QLineEdit *NameEdit(QFileDialog *dialog)
{
    auto *box = dialog->findChild<QLineEdit *>("fileNameEdit");
    EXPECT_NE(box, nullptr);
    return box;
}

QString NameBox(QFileDialog *dialog)
{
    QLineEdit *box = NameEdit(dialog);
    return box ? box->text() : QString();
}

// Types `path` into the name box and presses Open or Save, so the file dialog's own checks run.
// (selectFile() leaves the box alone while it has the focus.)
void Choose(QFileDialog *dialog, const QString &path)
{
    if (QLineEdit *box = NameEdit(dialog))
        box->setText(path);
    static_cast<QDialog *>(dialog)->accept();
}

struct SeenFileDialog {
    QString title;
    QString directory;
    QStringList nameFilters;
    QString selectedFilter;
    QStringList selectedFiles;
    QString nameBox;
    bool confirmsOverwrite = false;
    bool save = false;
    QStringList listed; // the files offered for choosing, once `listing` of them have appeared
};

// Looks at the next file dialog, then chooses `choice` in it, or cancels when it is empty.
void AnswerNextFileDialog(const QString &choice, SeenFileDialog &seen, int listing = 0)
{
    OnNextModal([&seen, choice, listing](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        if (listing > 0)
            seen.listed = OfferedFiles(dialog, listing);
        seen.title = dialog->windowTitle();
        seen.directory = dialog->directory().absolutePath();
        seen.nameFilters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        seen.selectedFiles = dialog->selectedFiles();
        seen.nameBox = NameBox(dialog);
        seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.save = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (choice.isEmpty()) {
            dialog->reject();
        } else {
            Choose(dialog, choice);
        }
    });
}

TEST(QtDialogs, OpenFileStartsWhereAndWithTheFilterAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString diary = dir.filePath("week.ivr");
    QFile file(diary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileDialogRequest request;
    request.Title = "Select Link program to run";
    request.Filters = {{"Ivarel File", "*.IVR"}, {"executable", "*.exe;*.COM"}};
    request.FilterIndex = 1;
    request.InitialDirectory = dir.path().toStdString();
    request.FileName = "*.exe";

    QtDialogs dialogs;
    SeenFileDialog seen;
    AnswerNextFileDialog(diary, seen);
    EXPECT_EQ(dialogs.OpenFile(request), std::optional(QDir::toNativeSeparators(diary).toStdString()));
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(seen.title, "Select Link program to run");
    EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(seen.nameFilters, QStringList({"Ivarel File (*.IVR)", "executable (*.exe *.COM)"}));
    EXPECT_EQ(seen.selectedFilter, "executable"); // shown by name only
    EXPECT_EQ(seen.nameBox, "*.exe");

    AnswerNextFileDialog(QString(), seen);
    EXPECT_EQ(dialogs.OpenFile(request), std::nullopt);
}

TEST(QtDialogs, SaveFileOffersTheNameAndAsksBeforeOverwriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"week.ivr", "YEAR.IVR", "notes.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    request.Title = "Save .ivr file as";
    request.Filters = {{"Ivarel File", "*.IVR"}};
    request.InitialDirectory = dir.path().toStdString();
    request.FileName = "year.ivr";

    QtDialogs dialogs;
    SeenFileDialog seen;
    const QString chosen = dir.filePath("new.ivr");
    AnswerNextFileDialog(chosen, seen, 2);
    EXPECT_EQ(dialogs.SaveFile(request), std::optional(QDir::toNativeSeparators(chosen).toStdString()));
    EXPECT_TRUE(seen.save);
    EXPECT_TRUE(seen.confirmsOverwrite);
    EXPECT_EQ(seen.selectedFiles, QStringList(dir.filePath("year.ivr")));
    EXPECT_EQ(seen.nameBox, "year.ivr");
    // Diaries are found whatever the case of their names; other files are not offered.
    EXPECT_EQ(seen.listed, QStringList({"YEAR.IVR", "week.ivr"}));

    request.OverwritePrompt = false;
    AnswerNextFileDialog(QString(), seen);
    EXPECT_EQ(dialogs.SaveFile(request), std::nullopt);
    EXPECT_FALSE(seen.confirmsOverwrite);
}

TEST(QtDialogs, APatternInTheNameBoxListsWhatItMatchesAndIsNeverChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"week.ivr", "YEAR.IVR", "notes.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char *name;
        bool save;
        std::vector<FileFilter> filters;
        QStringList listedBefore; // before the pattern is confirmed
    } cases[] = {
        {"open, every file listed", false, {{"All files", "*"}}, {"YEAR.IVR", "notes.txt", "week.ivr"}},
        {"save, diaries listed", true, {{"Ivarel File", "*.IVR"}}, {"YEAR.IVR", "week.ivr"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.Filters = c.filters;
        request.InitialDirectory = dir.path().toStdString();
        request.FileName = "*.ivr";
        request.OverwritePrompt = false; // the diary picked below is there already
        QString shown;
        QStringList before, after;
        bool stayedOpen = false;
        OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = NameBox(dialog);
            before = OfferedFiles(dialog, static_cast<int>(c.listedBefore.size()));
            // Qt's own dialog would answer a pattern with a "File not found" box; close it so the
            // test fails instead of waiting.
            QTimer::singleShot(1000, dialog, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->reject();
            });
            static_cast<QDialog *>(dialog)->accept(); // Open or Save, with the pattern in the box
            stayedOpen = dialog->isVisible();
            (void)QTest::qWaitFor([&] { return OfferedFiles(dialog, 0).size() == 2; }, 2000);
            after = OfferedFiles(dialog, 0);
            Choose(dialog, dir.filePath("week.ivr"));
        });
        QtDialogs dialogs;
        const std::optional<std::string> chosen = c.save ? dialogs.SaveFile(request) : dialogs.OpenFile(request);
        EXPECT_EQ(shown, "*.ivr");
        EXPECT_EQ(before, c.listedBefore);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(after, QStringList({"YEAR.IVR", "week.ivr"}));
        EXPECT_EQ(chosen, std::optional(QDir::toNativeSeparators(dir.filePath("week.ivr")).toStdString()));
    }
}

// The line offered is selected, so typing replaces it; OK gives the line, Escape nothing.
TEST(QtDialogs, AskTextOffersTheLineSelectedAndEscapeIsNothing)
{
    QtDialogs dialogs;
    QString title, label;
    bool selected = false;
    OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        label = box->labelText();
        auto *line = box->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        selected = line->selectedText() == "24/12/2026";
        QTest::keyClicks(line, "2027-03-14");
        QTest::keyClick(line, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskText("Go to Date", "Date (dd/mm/yyyy or yyyy-mm-dd):", "24/12/2026"),
              std::optional<std::string>("2027-03-14"));
    EXPECT_EQ(title, "Go to Date");
    EXPECT_EQ(label, "Date (dd/mm/yyyy or yyyy-mm-dd):");
    EXPECT_TRUE(selected);

    OnNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskText("Go to Date", "Date:", "24/12/2026"), std::nullopt);
}

TEST(ScriptedDialogs, AnswersFromTheScriptThenNoAndRecordsEverything)
{
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswers = {true};
    dialogs.openAnswers = {std::string("/tmp/a.ivr")};
    dialogs.saveAnswers = {std::nullopt, std::string("/tmp/b.ivr")};

    dialogs.Message(MessageKind::Information, "Text not found", true);
    dialogs.Message(MessageKind::Warning, "No Data To Add !!", false, MessageButtons::Cancel);
    EXPECT_TRUE(dialogs.AskYesNo("Save the file ?"));
    EXPECT_FALSE(dialogs.AskYesNo("Print?", true, MessageKind::Warning)); // script used up
    dialogs.Beep();

    FileDialogRequest request;
    request.Title = "Select .ivr file to load";
    EXPECT_EQ(dialogs.OpenFile(request), std::optional<std::string>("/tmp/a.ivr"));
    EXPECT_EQ(dialogs.OpenFile(request), std::nullopt);
    EXPECT_EQ(dialogs.SaveFile(request), std::nullopt);
    EXPECT_EQ(dialogs.SaveFile(request), std::optional<std::string>("/tmp/b.ivr"));

    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].Kind, MessageKind::Information);
    EXPECT_EQ(dialogs.shown[0].Text, "Text not found");
    EXPECT_TRUE(dialogs.shown[0].Beeped);
    EXPECT_EQ(dialogs.shown[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(dialogs.shown[1].Buttons, MessageButtons::Cancel);
    EXPECT_EQ(dialogs.shown[2].Kind, MessageKind::Confirmation);
    EXPECT_FALSE(dialogs.shown[2].Beeped);
    EXPECT_EQ(dialogs.shown[2].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown[3].Kind, MessageKind::Warning);
    EXPECT_EQ(dialogs.beeps, 1);
    ASSERT_EQ(dialogs.openRequests.size(), 2u);
    EXPECT_EQ(dialogs.openRequests[0].Title, "Select .ivr file to load");
    EXPECT_EQ(dialogs.saveRequests.size(), 2u);
}

TEST(ScriptedDialogs, ShowReportRecordsTheWholeTextAndAnswersLikeAskYesNo)
{
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswers = {true, true};
    EXPECT_FALSE(dialogs.ShowReport(MessageKind::Information, "Entries to add: 0\n", "Nothing to add.",
                                    MessageButtons::Ok)); // no answer taken from the script
    EXPECT_TRUE(dialogs.ShowReport(MessageKind::Confirmation, "Entries to add: 2\n", "Add these entries to the diary?"));
    EXPECT_TRUE(dialogs.AskYesNo("Save the file ?"));
    EXPECT_FALSE(dialogs.ShowReport(MessageKind::Confirmation, "Entries to add: 2\n", "Add these entries to the diary?"));

    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].Kind, MessageKind::Information);
    EXPECT_EQ(dialogs.shown[0].Text, "Entries to add: 0\n\nNothing to add.");
    EXPECT_EQ(dialogs.shown[0].Buttons, MessageButtons::Ok);
    EXPECT_TRUE(dialogs.shown[0].Report);
    EXPECT_EQ(dialogs.shown[1].Kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogs.shown[1].Text, "Entries to add: 2\n\nAdd these entries to the diary?");
    EXPECT_EQ(dialogs.shown[1].Buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs.shown[1].Report);
    EXPECT_FALSE(dialogs.shown[2].Report);
}

// Modal windows take the answers in the order they open, a window opened inside an answer
// taking the next; each is up and modal while answered, and closes Rejected if left open.
TEST(ScriptedDialogs, RunModalAnswersEachWindowInTurn)
{
    ScriptedDialogs dialogs;
    QDialog outer, inner;
    outer.setObjectName("outer");
    inner.setObjectName("inner");
    int innerResult = -1;
    dialogs.modalAnswers = {[&] {
                                EXPECT_EQ(QApplication::activeModalWidget(), &outer);
                                innerResult = dialogs.RunModal(inner);
                                EXPECT_TRUE(outer.isVisible()); // left open: closed as Escape would
                            },
                            [&] {
                                EXPECT_EQ(QApplication::activeModalWidget(), &inner);
                                inner.accept();
                            }};
    EXPECT_EQ(dialogs.RunModal(outer), QDialog::Rejected);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_FALSE(outer.isVisible());
    EXPECT_FALSE(outer.isModal()); // as exec() leaves it
    EXPECT_EQ(dialogs.RunModal(inner), QDialog::Rejected); // no answer left
    EXPECT_FALSE(inner.isVisible());
    EXPECT_EQ(dialogs.modalRuns, (std::vector<std::string>{"outer", "inner", "inner"}));
}

} // namespace
} // namespace tessaryn::platform
