#pragma once
// "Missed alarms": the alarms that would have rung while the program was closed, listed once
// at start-up with the moment each would have rung, the entry's date and its text. Nothing
// rings for them and nothing in the diary changes; a double-click opens the entry.

#include "engine/alarm_scan.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::app {

class MissedAlarmsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MissedAlarmsWindow(session::Session &session, QWidget *parent = nullptr);

    // Lists `alarms` in their order and shows the window; an empty list hides it. A diary
    // loaded afterwards empties and hides the list, whose records were the old diary's.
    void ShowAlarms(const std::vector<DueAlarm> &alarms);
    // Asks for the entry of the current line to be opened (double-click or Enter).
    void OpenCurrentAlarm();

    QLabel *heading;
    // A table of rows, as a screen reader names it: the row is the alarm, the columns its parts.
    QTableWidget *alarmList;
    QPushButton *openButton;
    QPushButton *okButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Open the entry of record `record` in the editor.
    void entryOpened(int record);

private:
    session::Session &session_;
};

} // namespace tessaryn::app
