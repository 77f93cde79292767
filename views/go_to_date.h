#pragma once
// "Go to &Date...", the command every diary window has at the end of its Edit menu (Ctrl+G):
// a date typed in the locale's short format or in ISO form ("2027-03-14") becomes the date the
// windows show.

class QAction;
class QMenu;
class QWidget;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

// Asks for a date, the shown one offered. A date the diary can hold becomes the shown date and
// the chosen view lists again; any other text is reported in the error box a bad date gets
// everywhere else, and the question comes again with that text, until a date or Cancel. The
// question and the error box open over `asker`, the window whose command it was (the active
// window when none is named).
void GoToTypedDate(session::Session &session, QWidget *asker = nullptr);

// Adds the command (goToDateAction, Ctrl+G) after a separator at the end of `edit`, a menu of a
// window's menu bar; that window asks.
QAction *AddGoToDateAction(QMenu *edit, session::Session &session);

} // namespace tessaryn::views
