#pragma once
// A bare month grid: a row of weekday names over six week rows, Monday first, showing the days
// of one month only, with no navigation of its own (the window around it moves it). One date is
// selected; a click selects, a double-click also reports it, the arrow keys move by days.
// A screen reader sees it as a table of day cells under the weekday names
// (platform/month_grid_accessible.h).

#include <QDate>
#include <QWidget>

class QListWidget;

namespace tessaryn {
class LocaleFormat;
}

namespace tessaryn::platform {

class MonthGrid : public QWidget {
    Q_OBJECT
public:
    // Starts on `date`: the grid has no clock of its own, its owner says which day is shown.
    explicit MonthGrid(const QDate &date, QWidget *parent = nullptr);

    QDate SelectedDate() const { return date_; }
    // Selects `date` (an invalid date is ignored) and shows its month; emits dateChanged when it
    // differs from the date selected before.
    void SetSelectedDate(const QDate &date);
    // The weekday names of the header row, Monday first.
    void SetDayNames(const QStringList &names);
    void SetDayColour(const QColor &colour);

    // The grid row (0..5) and column (0 Monday .. 6) of a day of the shown month.
    static QPoint CellOf(const QDate &date);

    // The look the diary's calendars share: aqua, bold, the locale's short weekday names. The
    // days are then named to a screen reader in the locale's words too; `locale` must outlive the
    // grid (the session's does).
    void ApplyDiaryLook(const LocaleFormat &locale);

signals:
    void dateChanged(const QDate &date);
    void dateActivated(const QDate &date); // double-click

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The screen reader's view of the grid reads what is painted.
    friend class MonthGridAccessible;
    friend class MonthGridCellBase;

    // Row 0 is the weekday names, rows 1..6 the weeks.
    QRectF CellRect(int row, int column) const;
    QDate DateAt(const QPoint &position) const;
    // A day of the shown month in words, e.g. "Thursday 24 December 2026".
    QString DateName(const QDate &date) const;

    QDate date_;
    QStringList dayNames_;
    // Full weekday names (Monday first) for a screen reader's column headers.
    QStringList longDayNames_;
    // The locale the diary's look was applied with; it names the dates a screen reader hears.
    const LocaleFormat *locale_ = nullptr;
    QColor background_;
};

// The red column of week numbers beside a month grid: 12-pixel rows, no frame, no focus.
void StyleWeekColumn(QListWidget *list);
// How a week column lines up with the rows of its grid: each week row is `RowHeight` pixels of
// the column, shared by its number's line and `BlankLines` blank lines below it (the month
// view's rows are four lines high).
struct WeekColumnRows {
    int RowHeight = 12;
    int BlankLines = 0;
};
// Fills it with the ISO week numbers of the six rows of `date`'s month; all six are listed
// even when the month needs only four or five rows.
void FillWeekColumn(QListWidget *list, const QDate &date, WeekColumnRows rows = {});

} // namespace tessaryn::platform
