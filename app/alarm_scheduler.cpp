#include "app/alarm_scheduler.h"

#include "app/alarm_window.h"
#include "app/configuration.h"
#include "app/missed_alarms_window.h"
#include "platform/ini_file.h"
#include "session/session.h"

#include <QTimer>

namespace tessaryn::app {

AlarmScheduler::AlarmScheduler(session::Session &session, AlarmWindow &alarmWindow,
                               MissedAlarmsWindow &missedAlarms, std::string iniPath, Use use, QObject *parent)
    : QObject(parent), session_(session), alarmWindow_(alarmWindow), missedAlarms_(missedAlarms),
      iniPath_(std::move(iniPath)), use_(use)
{
    setObjectName("alarmScheduler");
    minuteTimer = new QTimer(this);
    minuteTimer->setObjectName("minuteTimer");
    minuteTimer->setInterval(30000);
    connect(minuteTimer, &QTimer::timeout, this, &AlarmScheduler::MinuteTick);
    if (use_ == Use::Rings)
        minuteTimer->start();
    beepTimer = new QTimer(this);
    beepTimer->setObjectName("beepTimer");
    beepTimer->setInterval(1000);
    connect(beepTimer, &QTimer::timeout, this, &AlarmScheduler::BeepTick);

    // While an alarm is shown it beeps and no other scan starts; its answer says what runs next.
    connect(&alarmWindow_, &AlarmWindow::ringing, this, [this] {
        beepTimer->start();
        minuteTimer->stop();
    });
    connect(&alarmWindow_, &AlarmWindow::alarmCancelled, this, [this] {
        beepTimer->stop();
        minuteTimer->start();
    });
    // "No": the alarm rings on, and comes back at the next scan.
    connect(&alarmWindow_, &AlarmWindow::alarmLeftRinging, this, [this] { minuteTimer->start(); });
}

void AlarmScheduler::SwitchAlarms(bool on)
{
    on_ = on;
    if (on && use_ == Use::Rings) {
        minuteTimer->start();
    } else {
        minuteTimer->stop();
        beepTimer->stop();
    }
}

void AlarmScheduler::MinuteTick()
{
    if (use_ != Use::Rings)
        return;
    const platform::Moment now = session_.Clock().Now();
    // Remembered before the pass, which may wait on the user for long: alarms after this moment
    // are the next scan's, or the next start's if the program is closed first.
    RememberScan({now.Day, now.Minutes});
    alarmWindow_.ScanAlarms();
}

void AlarmScheduler::BeepTick()
{
    alarmWindow_.SwapBells();
    session_.Dialogs().Beep();
}

void AlarmScheduler::ListMissedAlarms()
{
    // With alarms off nothing would have rung, and a list at every start would only nag.
    if (use_ != Use::Rings || !on_)
        return;
    const platform::Moment clock = session_.Clock().Now();
    const AlarmMoment now{clock.Day, clock.Minutes};
    platform::IniFile ini(iniPath_);
    if (const std::optional<AlarmMoment> remembered = ReadLastAlarmScan(ini))
        missedAlarms_.ShowAlarms(tessaryn::MissedAlarms(session_.Store().Entries, MissedAlarmsFrom(*remembered, now),
                                                        now, session_.Locale()));
    // These alarms have been shown now; a start soon after this one lists none of them again.
    WriteLastAlarmScan(ini, now);
}

void AlarmScheduler::RememberScan(AlarmMoment moment)
{
    // The memory is a help, not the diary: a file that cannot be written is not worth a
    // message every thirty seconds, and the next start then lists from an older moment.
    platform::IniFile ini(iniPath_);
    WriteLastAlarmScan(ini, moment);
}

} // namespace tessaryn::app
