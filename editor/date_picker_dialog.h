#pragma once
// The date picker the entry editor opens on its date fields: a month calendar with year and
// month steppers, a "Today" button and the week numbers of the calendar's rows. The caption
// always shows the picked date.

#include <QDate>
#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::platform {
class MonthGrid;
class SpinButton;
} // namespace tessaryn::platform

namespace tessaryn::editor {

class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(session::Session &session, QWidget *parent = nullptr);

    // Puts the calendar on `date` and brings the caption and week numbers up to date, even when
    // the calendar already showed that date. An invalid date is ignored.
    void SetDate(const QDate &date);
    QDate Date() const;

    // Empties the week column and adds the week numbers of the calendar's six rows.
    void FillWeekNumbers();

    // What the controls do.
    void DateChanged();
    void GoToToday();
    void NextYear();
    void PreviousYear();
    void NextMonth();
    void PreviousMonth();
    void Confirm() { accept(); }
    void Cancel() { reject(); }

    QFrame *bevel;
    platform::MonthGrid *calendar;
    QListWidget *weekNumbers;
    QPushButton *todayButton;
    platform::SpinButton *yearStepper;
    QLabel *yearLabel; // "Year"
    platform::SpinButton *monthStepper;
    QLabel *monthLabel; // "Month"
    QPushButton *setDateButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    session::Session &session_;
};

} // namespace tessaryn::editor
