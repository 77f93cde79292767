#pragma once
// The "&Edit" menu every diary window has: "&Undo" and "&Redo" of the session's changes to the
// diary, each named for the change it undoes or redoes ("&Undo Erase “Dentist”") and enabled
// only when there is one. Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo.

class QMainWindow;
class QMenu;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

// Adds the menu to `window`'s menu bar after its first menu and returns it; its actions are
// named "undoAction" and "redoAction".
QMenu *AddEditMenu(QMainWindow &window, session::Session &session);

} // namespace tessaryn::views
