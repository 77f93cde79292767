#pragma once
// "Find All": every match of the find window's text in the diary, one line each with the
// entry's date, where the match is (the entry's text or its memo) and that text. A double-click
// or Go To shows the match; the list follows the diary as it changes.

#include "app/text_search.h"

#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::app {

class FindAllWindow : public QDialog {
    Q_OBJECT
public:
    explicit FindAllWindow(session::Session &session, QWidget *parent = nullptr);

    // Lists every match of `options` in the session's diary, in the diary's order, and shows
    // the window with the first line current. With no match the window is hidden. The number
    // of matches.
    std::size_t ListMatches(const FindOptions &options);
    // Asks for the current line's match to be shown (double-click, Enter or Go To).
    void GoToCurrentMatch();

    QLabel *heading;
    QTreeWidget *matchList;
    QPushButton *goToButton;
    QPushButton *closeButton;

signals:
    void matchChosen(const tessaryn::app::FindMatch &match);

private:
    void Fill();

    session::Session &session_;
    FindOptions options_;
    std::vector<FindMatch> matches_;
};

} // namespace tessaryn::app
