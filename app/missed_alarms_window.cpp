#include "app/missed_alarms_window.h"

#include "data/date_rules.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "session/session.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <array>

namespace tessaryn::app {

namespace {

// Three columns under fixed headers, the whole row selected, one row at a time, nothing
// edited; Tab leaves the list for the buttons.
void SetUpAlarmTable(QTableWidget &list, const QStringList &headers, std::array<int, 2> widths)
{
    list.setColumnCount(3);
    list.setHorizontalHeaderLabels(headers);
    list.verticalHeader()->hide();
    // Rows as close as a plain list's.
    list.verticalHeader()->setMinimumSectionSize(1);
    list.verticalHeader()->setDefaultSectionSize(list.fontMetrics().height() + 1);
    list.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list.horizontalHeader()->setHighlightSections(false);
    list.horizontalHeader()->setSectionsMovable(false);
    list.horizontalHeader()->setStretchLastSection(true);
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.setTabKeyNavigation(false);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setColumnWidth(0, widths[0]);
    list.setColumnWidth(1, widths[1]);
}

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

    alarmList = new QTableWidget(this);
    alarmList->setObjectName("alarmList");
    platform::Describe(*alarmList, "Missed alarms", "The alarms that came while the diary was closed, in time order");
    alarmList->setGeometry(8, 28, 424, 162);
    SetUpAlarmTable(*alarmList, {"Alarm time", "Date", "Text"}, {108, 112});
    alarmList->installEventFilter(this);
    // A double-click or the Open button opens a row; Enter is the window's own, OK.
    connect(alarmList, &QTableWidget::itemDoubleClicked, this, &MissedAlarmsWindow::OpenCurrentAlarm);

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
        alarmList->setRowCount(0);
        hide();
    });
    platform::NameControlsFromCaptions(*this);
}

void MissedAlarmsWindow::ShowAlarms(const std::vector<DueAlarm> &alarms)
{
    alarmList->setRowCount(0);
    alarmList->setRowCount(static_cast<int>(alarms.size()));
    int row = 0;
    const LocaleFormat &locale = session_.Locale();
    const EntryTable &entries = session_.Store().Entries;
    for (const DueAlarm &alarm : alarms) {
        const std::string when = locale.ShortDate(DayNumberToDate(static_cast<std::uint16_t>(alarm.Rings.Day))) +
                                 " " + locale.ShortTime(alarm.Rings.Minutes / 60, alarm.Rings.Minutes % 60);
        const std::string text =
            alarm.RecordIndex < entries.size() ? entries[alarm.RecordIndex].ItemText.str() : std::string();
        const QString cells[] = {platform::FromAnsi(when), platform::FromAnsi(alarm.DateLabel), platform::FromAnsi(text)};
        for (int column = 0; column < 3; ++column)
            alarmList->setItem(row, column, new QTableWidgetItem(cells[column]));
        alarmList->item(row, 0)->setData(Qt::UserRole, static_cast<int>(alarm.RecordIndex));
        alarmList->item(row, 2)->setToolTip(cells[2]);
        ++row;
    }
    if (alarms.empty()) {
        hide();
        return;
    }
    alarmList->setCurrentCell(0, 0);
    show();
    raise();
}

void MissedAlarmsWindow::OpenCurrentAlarm()
{
    if (const QTableWidgetItem *line = alarmList->item(alarmList->currentRow(), 0))
        emit entryOpened(line->data(Qt::UserRole).toInt());
}

bool MissedAlarmsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Qt tells a screen reader that the list took the focus, not the row it landed on, and the
    // list was heard without its first alarm. The row is told once Qt has told the list.
    if (watched == alarmList && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this] {
            const int row = alarmList->currentRow();
            QAccessibleInterface *list = QAccessible::queryAccessibleInterface(alarmList);
            if (!alarmList->hasFocus() || row < 0 || list == nullptr || list->tableInterface() == nullptr)
                return;
            QAccessibleEvent focus(alarmList, QAccessible::Focus);
            focus.setChild(list->indexOfChild(list->tableInterface()->cellAt(row, 0)));
            QAccessible::updateAccessibility(&focus);
        });
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaryn::app
