#include "app/application.h"

namespace tessaryn::app {

Application::Application(session::Services services, std::vector<std::string> arguments, std::string iniPath)
    : session_(services),
      mainWindow_(session_, std::move(arguments), std::move(iniPath)),
      occurrences_(session_),
      datePicker_(session_),
      editor_(session_, occurrences_, repeatSave_, repeatErase_, datePicker_, memo_),
      weekView_(session_),
      yearView_(session_),
      monthView_(session_),
      dayView_(session_)
{
    mainWindow_.SetViewWindow(ViewChoice::Month, &monthView_);
    mainWindow_.SetViewWindow(ViewChoice::Day, &dayView_);
    mainWindow_.SetViewWindow(ViewChoice::Week, &weekView_);
    mainWindow_.SetViewWindow(ViewChoice::Year, &yearView_);
    Connect();
    // Every window starts with the caption of the diary as it stands (none yet).
    mainWindow_.UpdateCaptions(session_.Store().CurrentFileName);
}

template <typename View> void Application::ConnectView(View &view)
{
    QObject::connect(&view, &View::entryOpened, &editor_,
                     [this](int record, int row, int lineType, const QString &list) {
                         editor_.EditListLine(record, row, lineType, list.toStdString());
                     });
    QObject::connect(&view, &View::newEntryRequested, &editor_, [this](int type) { editor_.StartNewEntry(type); });
    // Find and Find Next live in the main window; the views ask for them.
    QObject::connect(&view, &View::findRequested, &mainWindow_, &MainWindow::OpenFind);
    QObject::connect(&view, &View::findNextRequested, &mainWindow_, &MainWindow::FindNext);
    QObject::connect(&view, &View::captionsOutdated, &mainWindow_,
                     [this] { mainWindow_.UpdateCaptions(session_.Store().CurrentFileName); });
}

void Application::Connect()
{
    ConnectView(weekView_);
    ConnectView(yearView_);
    ConnectView(monthView_);
    ConnectView(dayView_);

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
}

void Application::Show() { mainWindow_.show(); }

} // namespace tessaryn::app
