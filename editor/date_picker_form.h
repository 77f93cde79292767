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

namespace tessaryn::platform {
class MonthGrid;
class SpinButton;
} // namespace tessaryn::platform

namespace tessaryn::editor {

class TSetDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetDateForm(QWidget *parent = nullptr);
    ~TSetDateForm() override;

    // Puts the calendar on `date` and brings the caption and week numbers up to date, even when
    // the calendar already showed that date. An invalid date is ignored.
    void SetDate(const QDate &date);
    QDate Date() const;

    // Empties ListWeek and adds the week numbers of the calendar's six rows.
    void FillWeekNumbers();

    // Handlers, named after their control and event.
    void Calendar1Change();
    void BitBtn5Click();
    void SpinYearUpClick();
    void SpinYearDownClick();
    void SpinMonthUpClick();
    void SpinMonthDownClick();
    void OkButClick() { accept(); }
    void CancelButClick() { reject(); }

    QFrame *Bevel2;
    platform::MonthGrid *Calendar1;
    QListWidget *ListWeek;
    QPushButton *BitBtn5;
    platform::SpinButton *SpinYear;
    QLabel *Label1; // "Year"
    platform::SpinButton *SpinMonth;
    QLabel *Label2; // "Month"
    QPushButton *OkBut;
    QPushButton *CancelBut;

protected:
    void showEvent(QShowEvent *event) override;
};

// The one date picker, set at start-up.
TSetDateForm *&SetDateForm();

} // namespace tessaryn::editor
