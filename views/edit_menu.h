#pragma once
// The "&Edit" menu every diary window has: "&Undo" and "&Redo" of the session's changes to the
// diary, each named for the change it undoes or redoes ("&Undo Erase “Dentist”") and enabled
// only when there is one (Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo); then "Cu&t", "&Copy",
// "&Paste" and "De&lete" (Ctrl+X, Ctrl+C, Ctrl+V, Delete), which do to the selected line of the
// day list the keyboard is in what those keys do there.

class QMainWindow;
class QMenu;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

// Adds the menu to `window`'s menu bar after its first menu and returns it; its actions are
// named "undoAction", "redoAction", "cutAction", "copyAction", "pasteAction" and
// "deleteAction". The four for a line are enabled, as the menu opens, only when the list in the
// window's focus has a line of an entry selected (Cut, Copy, Delete) or a day to paste on while
// the clipboard holds an entry (Paste); a window without day lists has them greyed.
QMenu *AddEditMenu(QMainWindow &window, session::Session &session);

} // namespace tessaryn::views
