#pragma once
// What the main window asks of each view window (day, week, month, year). The composition root
// hands the views to the main window; a view that does not exist yet is simply not there.

#include <QWidget>

#include <string>

namespace tessaryn::views {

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

} // namespace tessaryn::views
