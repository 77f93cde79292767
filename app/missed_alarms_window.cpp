#include "app/missed_alarms_window.h"

#include "app/result_list.h"

#include "data/date_rules.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "session/session.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tessaryn::app {

namespace {


} // namespace

MissedAlarmsWindow::MissedAlarmsWindow(session::Session &session, QWidget *parent)
    : QDialog(parent), session_(session)
{
    setObjectName("missedAlarmsWindow");
    setWindowTitle("Missed alarms");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(440, 232);

    heading = new QLabel("These alarms came while the diary was closed:", this);
    heading->setObjectName("heading");
    heading->setGeometry(8, 8, 424, 16);

    alarmList = new QTreeWidget(this);
    alarmList->setObjectName("alarmList");
    platform::Describe(*alarmList, "Missed alarms", "The alarms that came while the diary was closed, in time order");
    alarmList->setGeometry(8, 28, 424, 162);
    SetUpResultList(*alarmList, {"Alarm time", "Date", "Text"}, {108, 112});
    // A double-click or the Open button opens a row; Enter is the window's own, OK.
    connect(alarmList, &QTreeWidget::itemDoubleClicked, this, &MissedAlarmsWindow::OpenCurrentAlarm);

    openButton = new QPushButton("Open", this);
    openButton->setObjectName("openButton");
    openButton->setGeometry(276, 198, 75, 25);
    openButton->setAutoDefault(false);
    connect(openButton, &QPushButton::clicked, this, &MissedAlarmsWindow::OpenCurrentAlarm);

    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(357, 198, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The list names records of the diary that was open when it was made.
    connect(&session_, &session::Session::storeReplaced, this, [this] {
        alarmList->clear();
        hide();
    });
    platform::NameControlsFromCaptions(*this);
}

void MissedAlarmsWindow::ShowAlarms(const std::vector<DueAlarm> &alarms)
{
    alarmList->clear();
    const LocaleFormat &locale = session_.Locale();
    const EntryTable &entries = session_.Store().Entries;
    for (const DueAlarm &alarm : alarms) {
        const std::string when = locale.ShortDate(DayNumberToDate(static_cast<std::uint16_t>(alarm.Rings.Day))) +
                                 " " + locale.ShortTime(alarm.Rings.Minutes / 60, alarm.Rings.Minutes % 60);
        const std::string text =
            alarm.RecordIndex < entries.size() ? entries[alarm.RecordIndex].ItemText.str() : std::string();
        auto *line = new QTreeWidgetItem(alarmList, {platform::FromAnsi(when), platform::FromAnsi(alarm.DateLabel), platform::FromAnsi(text)});
        line->setData(0, Qt::UserRole, static_cast<int>(alarm.RecordIndex));
        line->setToolTip(2, platform::FromAnsi(text));
    }
    if (alarms.empty()) {
        hide();
        return;
    }
    alarmList->setCurrentItem(alarmList->topLevelItem(0));
    show();
    raise();
}

void MissedAlarmsWindow::OpenCurrentAlarm()
{
    if (const QTreeWidgetItem *line = alarmList->currentItem())
        emit entryOpened(line->data(0, Qt::UserRole).toInt());
}

} // namespace tessaryn::app
