#include "app/application.h"

#include <QApplication>

namespace tessaryn::app {

Application::Application(session::Services services, std::vector<std::string> arguments, std::string iniPath)
    : session_(services),
      mainWindow_(session_, std::move(arguments), std::move(iniPath)),
      occurrences_(session_),
      datePicker_(session_),
      editor_(session_, occurrences_, repeatSave_, repeatErase_, datePicker_, memo_),
      dayView_(session_)
{
    mainWindow_.SetViewWindow(ViewChoice::Day, &dayView_);
    Connect();
    // The windows keep the captions they were made with ("No File", "Day View") until a diary
    // is loaded or saved, the date moves or a view is laid out.
}

void Application::Connect()
{
    // The views open the editor and start new entries.
    QObject::connect(&dayView_, &views::DayView::entryOpened, &editor_,
                     [this](int record, int row, int lineType, const QString &list) {
                         editor_.EditListLine(record, row, lineType, list.toStdString());
                     });
    QObject::connect(&dayView_, &views::DayView::newEntryRequested, &editor_,
                     [this](int type) { editor_.StartNewEntry(type); });
    // Find and Find Next live in the main window; the views ask for them.
    QObject::connect(&dayView_, &views::DayView::findRequested, &mainWindow_, &MainWindow::OpenFind);
    QObject::connect(&dayView_, &views::DayView::findNextRequested, &mainWindow_, &MainWindow::FindNext);
    QObject::connect(&dayView_, &views::DayView::captionsOutdated, &mainWindow_,
                     [this] { mainWindow_.UpdateCaptions(session_.Store().CurrentFileName); });

    // While the editor is open the views are hidden; afterwards the chosen view is shown again,
    // listed from the store as the editor left it.
    QObject::connect(&editor_, &editor::EntryEditor::opened, &mainWindow_, &MainWindow::HideViews);
    QObject::connect(&editor_, &editor::EntryEditor::closed, &mainWindow_, [this] {
        mainWindow_.show();
        mainWindow_.ShowChosenView();
    });
    // Leaving the occurrence dialog puts the repeat-save choice back to All, as its advice says.
    QObject::connect(&occurrences_, &editor::OccurrenceDialog::closed, &repeatSave_,
                     [this] { repeatSave_.SetChoice(editor::RepeatSaveChoice::All); });

    // A view left open would keep the program running with no main window.
    QObject::connect(&mainWindow_, &MainWindow::closed, &mainWindow_, [this] { CloseOtherWindows(); });
}

void Application::CloseOtherWindows()
{
    // Every top-level window, so a window added later goes too. Hidden, not closed: a view's
    // own close selects another view, which would show a window again.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &mainWindow_ && window->isVisible())
            window->hide();
}

void Application::Show() { mainWindow_.show(); }

} // namespace tessaryn::app
