#pragma once
// The alarm window: the red box that rings for an entry's alarm, with the alarm's time, the
// entry's date and text and a bell that swings while the beep sounds, and three answers: Yes
// cancels this alarm, No lets it ring on, All switches alarms off. It also runs the alarm scan
// that shows it; the alarm scheduler answers its signals with its timers.

#include "engine/alarm_scan.h"

#include <QDialog>

#include <QPoint>

#include <functional>
#include <optional>
#include <set>
#include <utility>

class QFrame;
class QLabel;
class QPushButton;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::app {

class AlarmWindow : public QDialog {
    Q_OBJECT
public:
    explicit AlarmWindow(session::Session &session, QWidget *parent = nullptr);

    // One pass of the alarm scan at the clock's moment: each alarm due is shown in turn, in
    // front of every window, and waited for; "All" ends the pass. An alarm is also sent to the
    // desktop's notifications the first time it is shown, not again each time "No" brings it
    // back (after Yes or All it counts as new). A call while a pass waits for an answer does
    // nothing.
    void ScanAlarms();
    // Fills the labels for `alarm` and shows the first bell, without showing the window.
    void ShowAlarm(const DueAlarm &alarm);
    // Shows the other bell; the beep timer calls it once a second.
    void SwapBells();

    // The answers. Yes disarms the ringing record until the diary is loaded again or the entry
    // stored; each closes the window.
    void CancelAlarm();
    void LetAlarmRing();
    void SwitchAlarmsOff();

    // How a shown alarm waits for its answer: exec() unless a test puts in its own, which
    // shows the window as it likes and answers through one of the buttons before it returns.
    void SetWaitForAnswer(std::function<void()> wait);

    // The record whose alarm was shown last; -1 before the first.
    int RingingRecord() const { return ringingRecord_; }

    QFrame *alarmPanel;
    QLabel *titleLabel, *timeLabel, *dateLabel, *textLabel, *cancelLabel;
    QLabel *firstBell, *secondBell; // one over the other; one shows at a time
    QPushButton *yesButton, *noButton, *allButton;

signals:
    // An alarm is about to be shown: the beep starts and the minute timer stops.
    void ringing();
    // "Yes": the beep stops and the minute timer runs again.
    void alarmCancelled();
    // "No": the minute timer runs again and the beep goes on.
    void alarmLeftRinging();
    // "All": alarms are switched off, both timers with them.
    void alarmsSwitchedOff();

protected:
    // Each showing stands where the last one was left (by the user, or where the desktop first
    // put it), in front of every window.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Escape or closing the window answers "No": the alarm comes back at the next scan rather
    // than leaving the minute timer stopped for good.
    void reject() override;

private:
    enum class Answer { None, Yes, No, All };
    void FitText();

    session::Session &session_;
    std::function<void()> wait_;
    int ringingRecord_ = -1;
    Answer answer_ = Answer::None;
    bool scanning_ = false;
    // Where the window's frame stood when it was last hidden.
    std::optional<QPoint> place_;
    // The alarms (record, entry date) already sent to the desktop; forgotten when the diary is
    // replaced, whose records they name.
    std::set<std::pair<std::uint32_t, int>> notified_;
};

} // namespace tessaryn::app
