#pragma once
// What the main window asks of each view window (day, week, month, year). The views register
// themselves as they are made; a view that does not exist yet is simply not there.

#include <QWidget>

#include <array>
#include <string>

namespace tessaryn::app {

class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    virtual QWidget *Window() = 0;
    // Lists the view's dates again from the store.
    virtual void Fill() = 0;
    // Called when the view is shown: gives the focus to its first list.
    virtual void Focus() {}
    // The caption's title part (" Day View", " Year View for 2026", ...).
    virtual std::string CaptionTitle() const = 0;
};

// Index 1 day, 2 week, 3 month, 4 year, as in the main window's "View by.." group; 0 is unused.
std::array<ViewWindow *, 5> &ViewWindows();

} // namespace tessaryn::app
