#pragma once
// What the view tests do with any of the four view windows: show one as the main window does,
// choose one in the main window, and read its lists' lines.

#include "app/application.h"
#include "session/session.h"
#include "views/diary_view_window.h"
#include "views/entry_list.h"

#include <QApplication>
#include <QMainWindow>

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

// The view chosen in the main window, as a person would, and its window (the main window for
// none).
inline QMainWindow &ChooseView(app::Application &program, ViewChoice choice)
{
    program.Main().SelectView(static_cast<int>(choice));
    QApplication::processEvents();
    switch (choice) {
    case ViewChoice::Day: return program.DayView();
    case ViewChoice::Week: return program.WeekView();
    case ViewChoice::Month: return program.MonthView();
    case ViewChoice::Year: return program.YearView();
    default: return program.Main();
    }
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
