#pragma once
// What the view tests do with any of the four view windows: show one as the main window does,
// and read its lists' lines.

#include "session/session.h"
#include "views/diary_view_window.h"
#include "views/entry_list.h"

#include <string>
#include <vector>

namespace tessaryn::test {

using Lines = std::vector<std::string>;

// What the main window does when `view` is chosen: the choice is the session's, and the window
// is shown, listed and given the focus.
inline void ShowView(session::Session &session, ViewChoice choice, views::DiaryViewWindow &view)
{
    session.SetView(choice);
    view.show();
    view.Fill();
    view.Focus();
}

// The lines of `list` from the top, as their text.
inline Lines LinesOf(const views::EntryList *list)
{
    Lines lines;
    for (int row = 0; row < list->count(); ++row)
        lines.push_back(list->Line(row)->Line);
    return lines;
}

} // namespace tessaryn::test
