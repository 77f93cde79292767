#pragma once
// What the day, week, month and year windows share: the requests they send (open an entry, start
// a new one, find), closing, the keys they answer wherever the focus is, and the helpers that
// build their menus and their Cancel, Today and arrow buttons with the same names and texts.

#include "data/diary_types.h"
#include "session/entry_requests.h"
#include "views/view_window.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

class PrintableView;

class DiaryViewWindow : public QMainWindow, public ViewWindow {
    Q_OBJECT
public:
    ~DiaryViewWindow() override;

    // ViewWindow
    QWidget *Window() override { return this; }

    // Hides the window and leaves the session with no view chosen.
    virtual void CloseView();
    // Moves the session's date to today and asks for the chosen view to be listed again.
    virtual void GoToToday();
    // One step back (-1) or on (+1): a day, a week, a month or a year.
    virtual void Step(int direction) = 0;
    void AddTimedEntry() { emit newEntryRequested(EntryKind::Timed); }
    void AddUntimedEntry() { emit newEntryRequested(EntryKind::Untimed); }
    void FindText() { emit findRequested(); }

    QAction *closeAction = nullptr, *addTimedAction = nullptr, *addUntimedAction = nullptr, *findAction = nullptr;

signals:
    // Open the editor on the entry of a double-clicked line or mark.
    void entryOpened(const session::OpenedEntry &entry);
    void newEntryRequested(EntryKind kind);
    // Move or copy an entry to the day it was dropped on, erase a line's entry, add the
    // clipboard's entry on a day (see entry_actions.h). The editor does them, as it asks what a
    // change to a repeating entry means.
    void entryMoveRequested(const session::EntryMove &move);
    void entryEraseRequested(const session::EntryOnDay &line);
    void entryPasteRequested(const session::PastedEntry &paste);
    // Find and Find Next (F3) live in the main window.
    void findRequested();
    void findNextRequested();
    // What the captions show changed: the window's width (their padding) or its year.
    void captionsOutdated();

protected:
    DiaryViewWindow(session::Session &session, const char *name, const QString &title, QWidget *parent);

    // The texts of an "&Add" menu: the menu's, the timed item's and the untimed item's.
    struct AddMenuTexts {
        const char *Menu, *Timed, *Untimed;
    };
    // The texts of a "&Print" menu and the name of its first action ("printWeekAction").
    struct PrintMenuTexts {
        const char *Print, *PrintName, *Dialog, *Setup;
    };
    struct PrintActions {
        QAction *Print, *Dialog, *Setup;
    };

    // A menu of the menu bar, and an action of a menu, each with its objectName.
    QMenu *AddMenu(const char *text, const char *name);
    QAction *AddAction(QMenu *menu, const char *text, const char *name, std::function<void()> triggered = {});
    // "&Cancel" with "&Close Window" (closeAction).
    void AddCancelMenu();
    // The add menu (addMenu) with addTimedAction and addUntimedAction.
    QMenu *AddAddMenu(const AddMenuTexts &texts);
    // "Show &Todos" (showTodosAction), checked by `toggle` itself: the check a click gives is
    // taken back first.
    QAction *AddShowTodosAction(QMenu *options, std::function<void()> toggle);
    // "&Find" on the menu bar (findAction), and the "&Edit" menu after the first menu, ending in
    // "Go to &Date...".
    void AddFindAndEditMenus();
    // "&Print" (printMenu) with print, dialog and setup actions, connected to print `view`.
    PrintActions AddPrintMenu(PrintableView &view, const PrintMenuTexts &texts);
    // A change to the diary (an Undo, an import) shows at once in the view that is open.
    void FillOnDiaryChanges();

    // The buttons every view's strip holds; none takes the focus from the lists.
    QPushButton *AddCancelButton(QWidget *parent);
    QPushButton *AddTodayButton(QWidget *parent);
    // An arrow that steps by `direction`, with its tool tip and what a screen reader says.
    QToolButton *AddStepButton(QWidget *parent, int direction, const char *name, const QString &toolTip,
                               const QString &spokenName, const QString &spokenDescription);

    // The serif font of the views' captions, `pixels` high.
    static QFont CaptionFont(int pixels);

    // The window's last step of building: it sees every key before its controls (and lets it
    // through), and its captions name their controls.
    void FinishSetUp();
    // Whether Shift+Left and Shift+Right step the view too.
    virtual bool StepsWithShift() const { return true; }

    void closeEvent(QCloseEvent *event) override;
    // Left and Right step, Space goes to today, F3 asks for the next match; each key is taken
    // where it arrives first. Every event goes on to its control.
    bool eventFilter(QObject *watched, QEvent *event) override;

    session::Session &session_;

private:
    // The control a key reaches first: the focused one, or the window when none of its own is.
    bool ArrivesFirstAt(const QObject *watched) const;
    QPushButton *AddStripButton(QWidget *parent, const char *text, const char *name, std::function<void()> clicked);
};

} // namespace tessaryn::views
