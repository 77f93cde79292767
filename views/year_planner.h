#pragma once
// The year planner: one band of three thin rows per month under a Monday-first weekday header,
// each day a block of two half-columns by three rows, the day number in the top row and up to
// four entry marks below it. YearCells is what one build for a year stored; the three grid
// widgets draw the weekday header, the month names and the planner from it.

#include "data/diary_types.h"
#include "data/entry_table.h"
#include "engine/day_listing.h"
#include "engine/list_context.h"
#include "session/entry_requests.h"

#include <QColor>
#include <QDate>
#include <QPoint>
#include <QStaticText>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn {
class LocaleFormat;
}

class QPainter;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

// 37 day columns of two halves; 12 months of three rows (day numbers, then two rows of marks).
inline constexpr int kPlannerColumns = 74;
inline constexpr int kPlannerRows = 36;
// A planner cell is 9 x 11 pixels, with a grid line of one pixel to its right and below it.
inline constexpr int kPlannerCellWidth = 9;
inline constexpr int kPlannerCellHeight = 11;

class YearCells {
public:
    YearCells();

    // The year the tables hold; 0 until the first build and after Invalidate.
    int YearShown() const { return yearShown_; }
    // Makes the next Fill build, whatever year it is asked for.
    void Invalidate() { yearShown_ = 0; }

    // Builds the tables for `year` unless they already hold it: every day's number, the dates
    // of its four entry cells and its marks, from one pass over `entries` for the whole year.
    // Days outside the diary's dates (before 1970, after 5 June 2149) get no marks. Returns
    // whether it built.
    bool Fill(int year, const EntryTable &entries, const RuleIndex &rules, const ListContext &context);

    // A cell's text (Windows-1252): one digit of a day number; a mark, which is the symbol, a
    // character whose code is the duration's whole hours and the entry's text; "#"; or "".
    const std::string &Text(int column, int row) const;
    // The day an entry cell belongs to; an invalid date for day-number cells and cells of no day.
    QDate Date(int column, int row) const;
    // The record behind a mark; -1 for every other cell. Cells outside the grid read as empty.
    std::int64_t Entry(int column, int row) const;

    // Writes one cell; used by the build. A cell outside the grid is not written.
    void SetMark(int column, int row, std::string text, std::int64_t recordIndex);

    // The first entry cell of the day's block, (left column, first entry row): the other three
    // are one row down, one column right, and both.
    static QPoint BlockOf(const QDate &date);

private:
    static int IndexOf(int column, int row);
    void Clear();

    int yearShown_ = 0;
    std::vector<std::string> texts_;
    std::vector<QDate> dates_;
    std::vector<std::int64_t> entries_;
};

// The fill colour of a cell with `text`: the colour of a mark's symbol letter, then salmon for
// a timed entry of more than three hours and red for more than six; `colour` for an empty text,
// "#" and every other symbol.
QColor YearSymbolColour(const std::string &text, const QColor &colour);

// The teal weekday header: a 35-pixel first column, then 37 columns of 19 pixels, one for each
// day column of the planner, with the short weekday names Monday first, letter under letter.
class WeekdayHeader : public QWidget {
public:
    WeekdayHeader(const LocaleFormat &locale, QWidget *parent = nullptr);
    // The text of header column 0..42 (columns beyond 37 are never shown).
    QString ColumnText(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList texts_;
};

// The teal column of month names, one 35-pixel row (three planner rows and their lines) a month.
class MonthColumn : public QWidget {
public:
    MonthColumn(const LocaleFormat &locale, QWidget *parent = nullptr);
    QString RowText(int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList texts_;
};

// The planner grid: draws the cells of YearCells with the colours of weekends, past days, the
// selected date and cells of no day, keeps a current cell, and reports clicks on it.
class PlannerGrid : public QWidget {
    Q_OBJECT
public:
    // Today and the selected date come from the session whenever the grid is painted.
    PlannerGrid(const session::Session &session, const YearCells &cells, QWidget *parent = nullptr);

    QPoint CurrentCell() const { return current_; }
    // Moves the current cell; one outside the grid is not taken.
    void SetCurrentCell(QPoint cell);
    // Moves the current cell to `date`'s block, to the same one of its four entry cells as it
    // was on (the lower right one when it was on a day number). A date the cells do not
    // hold moves nothing.
    void ShowDay(const QDate &date);
    // The cells the grid draws, and the locale their dates are said in.
    const YearCells &Cells() const { return cells_; }
    const LocaleFormat &Locale() const;
    // The cells were built again: repaints, and tells a screen reader that every day may say
    // something else now.
    void CellsRebuilt();
    // The rectangle of a cell without its grid lines, and the cell under a point, a grid line
    // counting with the cell left of it or above it ((-1, -1) outside the grid).
    static QRect CellRect(int column, int row);
    static QPoint CellAt(QPoint position);
    // The day of the block under a point, its day-number cells included; an invalid date where
    // there is no day.
    QDate DayAt(QPoint position) const;
    // The entry a cell's mark stands for, on the mark's day; nothing for a cell with no mark.
    std::optional<session::EntryOnDay> MarkAt(QPoint cell) const;

signals:
    // An entry cell of a day was chosen by the mouse; cells of no day and day numbers are not
    // taken.
    void cellClicked();
    // Shift+Left or Shift+Right asked for the day before or after the current one, Up or Down
    // for the same day a month before or after (the month's last day where it is shorter),
    // across the turn of the year too. The current cell moves when the calendar gets there.
    void dayRequested(const QDate &date);
    void cellDoubleClicked();
    // A mark was dropped on another day (see entry_drag.h); sent once the drag has ended.
    void entryDropped(const tessaryn::session::EntryMove &move);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A mark pressed and moved beyond the drag distance is dragged.
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Draws the first character of a cell's text with its top left at `at`, underlined as the
    // grid's font is. Each Windows-1252 character is laid out once per font, the first time it
    // is drawn: laying text out costs far more than drawing it.
    void DrawLetter(QPainter &p, QPoint at, unsigned char code, bool number);

    const session::Session &session_;
    const YearCells &cells_;
    QPoint current_{0, 0};
    std::optional<QPoint> pressedAt_; // where the left button went down on a cell
    struct Underline {
        int Offset;    // below the top of the text
        int Thickness;
    };
    QFont markFont_, numberFont_;
    Underline markUnderline_{}, numberUnderline_{};
    std::array<QStaticText, 256> markLetters_, numberLetters_;
};

} // namespace tessaryn::views
