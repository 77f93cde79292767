#include "views/edit_menu.h"

#include "session/session.h"
#include "views/entry_clipboard.h"
#include "views/entry_list.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <vector>

namespace tessaryn::views {

namespace {

// An item that follows one end of the stack: its text names the change, and it is enabled
// only when there is a change to take back or do again.
QAction *StackItem(QMenu *menu, QUndoStack &stack, const QString &verb, const char *name, bool undo)
{
    QAction *item = menu->addAction(verb);
    item->setObjectName(name);
    const auto follow = [item, &stack, verb, undo] {
        const QString change = undo ? stack.undoText() : stack.redoText();
        item->setText(change.isEmpty() ? verb : verb + " " + change);
        item->setEnabled(undo ? stack.canUndo() : stack.canRedo());
    };
    follow();
    QObject::connect(&stack, &QUndoStack::indexChanged, item, follow);
    QObject::connect(&stack, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, item, follow);
    QObject::connect(item, &QAction::triggered, &stack, [&stack, undo] { undo ? stack.undo() : stack.redo(); });
    return item;
}

// Cut, Copy, Paste and Delete ask the focused list for what its keys ask.
void AddLineItems(QMenu *edit, QMainWindow &window, session::Session &session)
{
    struct Item {
        const char *Text, *Name;
        QKeySequence::StandardKey Key;
        void (EntryList::*Request)();
        bool Paste;
    };
    const Item items[] = {{"Cu&t", "cutAction", QKeySequence::Cut, &EntryList::cutRequested, false},
                          {"&Copy", "copyAction", QKeySequence::Copy, &EntryList::copyRequested, false},
                          {"&Paste", "pasteAction", QKeySequence::Paste, &EntryList::pasteRequested, true},
                          {"De&lete", "deleteAction", QKeySequence::Delete, &EntryList::eraseRequested, false}};
    // The day list the keyboard is in. The menu bar takes the keyboard while a menu is opened
    // from it by the keyboard, and the items are for the list that had it.
    auto lastList = std::make_shared<QPointer<EntryList>>();
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window, lastList](QWidget *, QWidget *now) {
        if (now != nullptr && now->window() == &window && qobject_cast<QMenuBar *>(now) == nullptr)
            *lastList = qobject_cast<EntryList *>(now);
    });
    const auto current = [&window, lastList]() -> EntryList * {
        QWidget *focus = window.focusWidget();
        if (auto *list = qobject_cast<EntryList *>(focus))
            return list;
        return qobject_cast<QMenuBar *>(focus) != nullptr ? lastList->data() : nullptr;
    };
    edit->addSeparator();
    std::vector<std::pair<QAction *, bool>> actions;
    for (const Item &item : items) {
        QAction *action = edit->addAction(item.Text);
        action->setObjectName(item.Name);
        action->setShortcut(item.Key);
        action->setEnabled(false);
        QObject::connect(action, &QAction::triggered, &window, [current, request = item.Request] {
            if (EntryList *list = current())
                emit(list->*request)();
        });
        actions.emplace_back(action, item.Paste);
    }
    // While an item is greyed its key reaches the list, which does the same; so the state only
    // needs to be right when the menu shows it.
    QObject::connect(edit, &QMenu::aboutToShow, &window, [&session, actions, current] {
        const EntryList *list = current();
        const bool line = list != nullptr && list->EntryOf(list->SelectedLine()).has_value();
        const bool paste =
            list != nullptr && list->Day().isValid() && CopiedEntry(session.Clipboard()).has_value();
        for (const auto &[action, isPaste] : actions)
            action->setEnabled(isPaste ? paste : line);
    });
}

} // namespace

QMenu *AddEditMenu(QMainWindow &window, session::Session &session)
{
    QMenuBar *bar = window.menuBar();
    auto *edit = new QMenu("&Edit", bar);
    edit->setObjectName("editMenu");
    const QList<QAction *> menus = bar->actions();
    bar->insertMenu(menus.size() > 1 ? menus[1] : nullptr, edit);
    QUndoStack &stack = session.UndoStack();
    QAction *undo = StackItem(edit, stack, "&Undo", "undoAction", true);
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = StackItem(edit, stack, "&Redo", "redoAction", false);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    AddLineItems(edit, window, session);
    return edit;
}

} // namespace tessaryn::views
