#pragma once
// The alarm scheduler: the timers that ring the alarms and the scan they drive. With alarms on,
// a scan runs every 30 seconds; while an alarm rings, the beep sounds once a second and the bell
// of the alarm window swings with it. Each scan's moment is remembered in the configuration
// file, so the next start can list the alarms missed while the program was closed.

#include "engine/alarm_scan.h"

#include <QObject>

#include <string>

class QTimer;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::app {

class AlarmWindow;
class MissedAlarmsWindow;

class AlarmScheduler : public QObject {
    Q_OBJECT
public:
    // Whether alarms may ring in this run. A silent one (the look-only PDF form) scans nothing,
    // lists no missed alarms and leaves the moment of the last scan to the user's own run.
    enum class Use { Rings, Silent };

    // The scheduler answers the alarm window's answers; both windows outlive it. `iniPath` is
    // the configuration file that remembers the last scan. Alarms start on.
    AlarmScheduler(session::Session &session, AlarmWindow &alarmWindow, MissedAlarmsWindow &missedAlarms,
                   std::string iniPath, Use use, QObject *parent = nullptr);

    // Alarms on: the minute timer runs. Off: neither timer runs, so a ringing beep stops too.
    void SwitchAlarms(bool on);
    bool AlarmsOn() const { return on_; }

    // With alarms on: the alarms between the remembered moment (at most the last 30 days) and
    // now are listed, and now is remembered. A first start remembers now and lists none.
    void ListMissedAlarms();

    // What the timers do. A minute tick remembers its moment, then the alarm window scans; a
    // beep tick swings the bell and beeps.
    void MinuteTick();
    void BeepTick();

    QTimer *minuteTimer;
    QTimer *beepTimer;

private:
    void RememberScan(AlarmMoment moment);

    session::Session &session_;
    AlarmWindow &alarmWindow_;
    MissedAlarmsWindow &missedAlarms_;
    std::string iniPath_;
    Use use_;
    bool on_ = true;
};

} // namespace tessaryn::app
