#pragma once
// What a person does to a day list's entries besides opening them, turned into the view's
// requests: drop an entry on the list's day (move or copy), Ctrl+C (the selected line's entry to
// the clipboard), Ctrl+X (copied, then erased), Ctrl+V (the clipboard's entry added on the day)
// and Delete (erased).

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

class DiaryViewWindow;
class EntryList;

// Connects `list`'s requests to `view`'s, with the session's clipboard. A line that stands for no
// entry (a time slot's) is neither copied nor erased.
void ConnectEntryActions(EntryList &list, DiaryViewWindow &view, session::Session &session);

} // namespace tessaryn::views
