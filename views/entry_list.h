#pragma once
// The entry lists of the views: lines kept sorted by their text, one DayItem per line, held in an
// EntryLineModel (which makes a line when it is first wanted) and drawn by EntryLineDelegate. The day and week views' lists are owner-drawn,
// 16-pixel lines with icon columns, the entry's text in its own style and a coloured note, and a
// horizontal scroll extent set by the program; the month view's cells show the line text alone,
// as a plain list does.

#include "data/diary_types.h"
#include "session/entry_requests.h"
#include "views/entry_line_model.h"

#include <QDate>

#include <QListView>
#include <QStyledItemDelegate>

#include <optional>
#include <string>
#include <vector>

namespace tessaryn::views {

class EntryList : public QListView {
    Q_OBJECT
public:
    enum class Layout {
        Timed,   // alarm, memo and repeat icons, the time range in blue, then the text
        Untimed, // type, alarm, memo and repeat icons, the text, then the note in red
        Plain,   // the line's text in the list's font, lines as high as the font; no icons, no
                 // note, no separator and no horizontal scrolling
        Week,    // the week's day lists: the four icons, then the time range in blue before the
                 // text of a timed line, or the note in red after an anniversary's or to-do's
    };

    EntryList(Layout layout, QWidget *parent = nullptr);

    Layout LineLayout() const { return layout_; }
    // Puts `lines` in place of every line, sorted by their text; lines of equal text keep the
    // order given. A line is made when it is first drawn or asked for.
    void SetLines(ListedLines lines);
    // Removes every line and sets the horizontal extent back to 2.
    void Clear();
    int count() const { return lines_->rowCount(); }
    // The line at `row`, or nullptr when there is none.
    const EntryLineItem *Line(int row) const { return lines_->Line(row); }
    // Where the line at `row` is drawn, in the viewport; an empty rectangle when it is not laid out.
    QRect LineRect(int row) const;
    // Makes `row` the current and only selected line; a row out of range selects nothing.
    void setCurrentRow(int row);
    // The selected line, or nullptr.
    const EntryLineItem *SelectedLine() const;

    int HorizontalExtent() const { return extent_; }
    void SetHorizontalExtent(int extent);
    // The width a line takes when drawn: what the extent is made of.
    int LineWidth(int row) const;
    // Sets the horizontal extent to the widest LineWidth of the lines, and at least 2. Up to
    // kLinesMeasuredAtOnce lines are measured at once; the rest of a longer list in steps of as
    // many between events, the extent growing to the widest as they go, so its window shows
    // without waiting for every line of a very busy day.
    void FitExtentToLines();
    // Whether FitExtentToLines still has lines to measure.
    bool MeasuringLines() const { return measuring_; }
    // The height of every line: 16 pixels, or the font's height in a plain list.
    int LineHeight() const;

    std::uint16_t widest = 0; // the remembered width of the lines drawn so far

    // The day the lines stand on, set at every fill; an invalid date for a list of no day, which
    // takes no drop and no paste.
    void SetDay(const QDate &day) { day_ = day; }
    QDate Day() const { return day_; }
    // A line that stands for an entry, as it stands on the list's day; nothing for a time slot's
    // line or a list of no day.
    std::optional<session::EntryOnDay> EntryOf(const EntryLineItem *line) const;
    // Lets the lines be dragged to other days, and entries dropped on this one.
    void AllowEntryDrags();

signals:
    // A double-click on a line, or Enter with a line selected: the line is to be opened.
    void lineDoubleClicked();
    // The focus came to the list by the Tab or Shift+Tab key, as a click on it would bring it
    // (not by a move of the program's own, as when the focused list is disabled).
    void tabbedInto();
    // Ctrl+C, Ctrl+X, Ctrl+V and Delete: the selected line is to be copied, cut or erased, or
    // the clipboard's entry pasted on the list's day.
    void copyRequested();
    void cutRequested();
    void pasteRequested();
    void eraseRequested();
    // An entry was dropped on the list's day; sent once the drag has ended, so that what it asks
    // may open a dialog.
    void entryDropped(const tessaryn::session::EntryMove &move);

protected:
    // A list that takes the keyboard selects its current line: the one last used while its lines
    // stay the same, else the first; a screen reader then hears that line.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Measures up to kLinesMeasuredAtOnce more lines and widens the extent to them.
    void MeasureMoreLines();
    // The lines changed: a fit of the extent under way ends, and no line is the one last used.
    void LinesChanged();
    // Makes `row` current and selected and tells a screen reader that the line has the focus,
    // after the list itself when `withList` (its name says the day, which has changed).
    void FocusLine(int row, bool withList);

    EntryLineModel *lines_;
    Layout layout_;
    int extent_ = 2;
    // The lines FitExtentToLines has measured, and whether it has more to measure. Any change
    // of the lines ends it, and its pending step knows it by the changes counted.
    int measured_ = 0;
    bool measuring_ = false;
    std::uint32_t changes_ = 0;
    // The line that was current when the keyboard last left the list.
    int lastRow_ = 0;

    QDate day_;
};

// Draws the lines of an EntryList.
class EntryLineDelegate : public QStyledItemDelegate {
public:
    explicit EntryLineDelegate(EntryList *list);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    EntryList *list_;
};

// The font of a line's text: the list's font with the entry's style.
QFont LineFont(const QFont &base, const DayItem &item);

inline constexpr int kLineHeight = 16;
// A few milliseconds of measuring.
inline constexpr int kLinesMeasuredAtOnce = 500;

} // namespace tessaryn::views
