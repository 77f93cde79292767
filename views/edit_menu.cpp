#include "views/edit_menu.h"

#include "session/session.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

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
    return edit;
}

} // namespace tessaryn::views
