#include "views/year_planner.h"

#include "data/date_rules.h"
#include "data/locale_format.h"
#include "engine/day_listing.h"
#include "engine/view_targets.h"
#include "platform/ansi_qstring.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "views/entry_drag.h"
#include "views/planner_accessible.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tessaryn::views {

namespace {

const QColor kTeal(0, 128, 128);
// The grids' lines, as the platform's string grids draw them.
const QColor kGridLine(192, 192, 192);
const QColor kDaySeparator(119, 119, 119);
const QColor kNumberBand(204, 204, 204);
const QColor kPastDay(210, 204, 170);
const QColor kPastWeekend(178, 170, 136);
const QColor kWeekend(211, 211, 211);
const QColor kSelectedCell(0, 0, 153);
const QColor kNoDayWeekend(119, 204, 187);
const QColor kNoDay(153, 238, 221);

constexpr int kHeaderFirstColumn = 35;
constexpr int kHeaderColumn = 2 * kPlannerCellWidth + 1; // one day column: both halves and the line between
constexpr int kHeaderColumns = 38;
constexpr int kMonthRow = 3 * kPlannerCellHeight + 2;     // a month's three rows and the lines between


// Text drawn as the platform draws it: `x`, `y` is the top left of the text's cell.
void DrawTextAt(QPainter &p, int x, int y, const QString &text)
{
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// Hands the year grid's cells of the day listing to the tables.
class CellSink : public ListingSink {
public:
    explicit CellSink(YearCells &cells) : cells_(cells) {}
    void AddLine(const ListedLine &) override {}
    void SetYearCell(int column, int row, std::string text, std::int64_t recordIndex) override
    {
        cells_.SetMark(column, row, std::move(text), recordIndex);
    }

private:
    YearCells &cells_;
};

} // namespace

YearCells::YearCells()
    : texts_(kPlannerColumns * kPlannerRows), dates_(kPlannerColumns * kPlannerRows),
      entries_(kPlannerColumns * kPlannerRows, -1)
{
}

int YearCells::IndexOf(int column, int row)
{
    if (column < 0 || column >= kPlannerColumns || row < 0 || row >= kPlannerRows)
        return -1;
    return column * kPlannerRows + row;
}

const std::string &YearCells::Text(int column, int row) const
{
    static const std::string kNone;
    const int i = IndexOf(column, row);
    return i < 0 ? kNone : texts_[static_cast<std::size_t>(i)];
}

QDate YearCells::Date(int column, int row) const
{
    const int i = IndexOf(column, row);
    return i < 0 ? QDate() : dates_[static_cast<std::size_t>(i)];
}

std::int64_t YearCells::Entry(int column, int row) const
{
    const int i = IndexOf(column, row);
    return i < 0 ? -1 : entries_[static_cast<std::size_t>(i)];
}

void YearCells::SetMark(int column, int row, std::string text, std::int64_t recordIndex)
{
    const int i = IndexOf(column, row);
    if (i < 0)
        return;
    texts_[static_cast<std::size_t>(i)] = std::move(text);
    entries_[static_cast<std::size_t>(i)] = recordIndex;
}

void YearCells::Clear()
{
    for (std::string &text : texts_)
        text.clear();
    std::fill(dates_.begin(), dates_.end(), QDate());
    std::fill(entries_.begin(), entries_.end(), -1);
}

QPoint YearCells::BlockOf(const QDate &date)
{
    const ListTarget place = YearTarget(platform::ToYmd(date));
    return {place.Index, place.Row};
}

bool YearCells::Fill(int year, const EntryTable &entries, const RuleIndex &rules, const ListContext &context)
{
    const QDate first(year, 1, 1);
    if (year == yearShown_ || !first.isValid())
        return false;
    Clear();
    const QDate last(year, 12, 31);
    const DayListingPass pass(entries, rules, platform::ToYmd(first), platform::ToYmd(last));
    CellSink sink(*this);

    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const std::chrono::year_month_day day = platform::ToYmd(d);
        const ListTarget block = YearTarget(day);
        const int c0 = block.Index;
        const int r = block.Row - 1;
        const std::string number = std::to_string(d.day());
        texts_[static_cast<std::size_t>(IndexOf(c0, r))] = number.substr(0, 1);
        if (number.size() > 1)
            texts_[static_cast<std::size_t>(IndexOf(c0 + 1, r))] = number.substr(1, 1);
        // The diary's dates are 16-bit day numbers; days it cannot name carry no entries.
        if (DateToDayNumber(day) != kNoDate)
            pass.List(block, day, context, sink);
        for (const QPoint cell : {QPoint(c0, r + 1), QPoint(c0, r + 2), QPoint(c0 + 1, r + 1), QPoint(c0 + 1, r + 2)})
            dates_[static_cast<std::size_t>(IndexOf(cell.x(), cell.y()))] = d;
    }
    yearShown_ = year;
    return true;
}

QColor YearSymbolColour(const std::string &text, const QColor &colour)
{
    if (text.empty())
        return colour;
    QColor result = colour;
    const char symbol = text[0];
    switch (symbol) {
    case 'A': result = QColor(255, 187, 17); break;
    case 'B': result = QColor(136, 136, 255); break;
    case 'H': result = QColor(119, 255, 255); break;
    case 'L': result = QColor(255, 255, 136); break;
    case 'M': result = QColor(255, 221, 136); break;
    case 'R': result = QColor(136, 255, 136); break;
    case 'V': result = QColor(255, 136, 204); break;
    case 'd': result = QColor(238, 153, 0); break;
    case 'e': result = QColor(255, 136, 255); break;
    default:
        if (symbol >= 'f' && symbol <= 'p')
            result = QColor(170, 0, 170);
        break;
    }
    // The second character's code is the entry's duration in whole hours.
    if (text.size() > 1) {
        const int hours = static_cast<unsigned char>(text[1]);
        if (hours > 6)
            result = QColor(255, 0, 0);
        else if (hours > 3)
            result = QColor(255, 119, 119);
    }
    return result;
}

WeekdayHeader::WeekdayHeader(const LocaleFormat &locale, QWidget *parent) : QWidget(parent)
{
    texts_.append(QString());
    for (int week = 0; week < 6; ++week)
        for (int weekday = 0; weekday < 7; ++weekday)
            texts_.append(platform::FromAnsi(locale.ShortDayName(weekday)));
    QFont font("MS Sans Serif");
    font.setPixelSize(12);
    setFont(font);
}

QString WeekdayHeader::ColumnText(int column) const
{
    return column >= 0 && column < texts_.size() ? texts_[column] : QString();
}

void WeekdayHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kGridLine);
    int x = 0;
    for (int column = 0; column < kHeaderColumns && x < width(); ++column) {
        const int w = column == 0 ? kHeaderFirstColumn : kHeaderColumn;
        const QRect r(x, 0, w, height());
        p.fillRect(r, kTeal);
        const QString text = ColumnText(column);
        p.setPen(text.startsWith('S') ? Qt::black : Qt::white);
        for (int i = 0; i < std::min<qsizetype>(3, text.size()); ++i)
            DrawTextAt(p, r.left() + 6, r.top() + 11 * i, text.mid(i, 1));
        x += w + 1;
    }
}

MonthColumn::MonthColumn(const LocaleFormat &locale, QWidget *parent) : QWidget(parent)
{
    for (int month = 1; month <= 12; ++month)
        texts_.append("   " + platform::FromAnsi(locale.ShortMonthName(month)));
    texts_.append(QString());
}

QString MonthColumn::RowText(int row) const { return row >= 0 && row < texts_.size() ? texts_[row] : QString(); }

void MonthColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kGridLine);
    p.setPen(Qt::white);
    for (int row = 0; row < texts_.size() && row * (kMonthRow + 1) < height(); ++row) {
        const QRect r(0, row * (kMonthRow + 1), width(), kMonthRow);
        p.fillRect(r, kTeal);
        DrawTextAt(p, r.left() - 2, r.top() + 10, texts_[row]);
    }
}

PlannerGrid::PlannerGrid(const session::Session &session, const YearCells &cells, QWidget *parent)
    : QWidget(parent), session_(session), cells_(cells)
{
    InstallPlannerAccessible();
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // The grid's font is "Small Fonts" 8 pixels, underlined; its cells are drawn in "smallfonts",
    // still underlined, at 6 points for the marks and 5 for the day numbers. Letters this small
    // stay legible only on whole pixels.
    markFont_ = QFont("smallfonts");
    markFont_.setPixelSize(8);
    markFont_.setHintingPreference(QFont::PreferFullHinting);
    numberFont_ = markFont_;
    numberFont_.setPixelSize(7);
    auto underline = [](const QFont &f) {
        const QFontMetrics metrics(f);
        return Underline{metrics.ascent() + metrics.underlinePos(), std::max(1, metrics.lineWidth())};
    };
    markUnderline_ = underline(markFont_);
    numberUnderline_ = underline(numberFont_);
}

QRect PlannerGrid::CellRect(int column, int row)
{
    return {column * (kPlannerCellWidth + 1), row * (kPlannerCellHeight + 1), kPlannerCellWidth, kPlannerCellHeight};
}

QPoint PlannerGrid::CellAt(QPoint position)
{
    if (position.x() < 0 || position.y() < 0)
        return {-1, -1};
    // A grid line counts with the cell before it.
    const int column = position.x() / (kPlannerCellWidth + 1);
    const int row = position.y() / (kPlannerCellHeight + 1);
    if (column >= kPlannerColumns || row >= kPlannerRows)
        return {-1, -1};
    return {column, row};
}

void PlannerGrid::ShowDay(const QDate &date)
{
    if (!date.isValid() || date.year() != cells_.YearShown())
        return;
    // Which of the block's four cells: its column half, and its first or second row of marks.
    const bool onMarks = current_.y() % 3 != 0;
    const QPoint within = onMarks ? QPoint(current_.x() % 2, current_.y() % 3 - 1) : QPoint(1, 1);
    SetCurrentCell(YearCells::BlockOf(date) + within);
}

void PlannerGrid::SetCurrentCell(QPoint cell)
{
    if (cell.x() < 0 || cell.x() >= kPlannerColumns || cell.y() < 0 || cell.y() >= kPlannerRows)
        return;
    const bool moved = cell != current_;
    current_ = cell;
    update();
    if (moved)
        AnnounceCurrentCell(*this);
}

const LocaleFormat &PlannerGrid::Locale() const { return session_.Locale(); }

void PlannerGrid::CellsRebuilt()
{
    update();
    AnnounceCellsRebuilt(*this);
}

void PlannerGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Qt announces the grid itself only after its focus-in is handled; the day under the current
    // cell is announced after that, so that it is what the screen reader says last.
    QMetaObject::invokeMethod(this, [this] {
        if (hasFocus())
            AnnounceCurrentCell(*this);
    }, Qt::QueuedConnection);
}

void PlannerGrid::DrawLetter(QPainter &p, QPoint at, unsigned char code, bool number)
{
    QStaticText &letter = (number ? numberLetters_ : markLetters_)[code];
    if (letter.text().isEmpty()) {
        letter.setTextFormat(Qt::PlainText);
        letter.setText(platform::FromAnsi(std::string(1, static_cast<char>(code))));
        letter.prepare(QTransform(), number ? numberFont_ : markFont_);
    }
    p.drawStaticText(at, letter);
    // Static texts misplace their decorations, so the underline is drawn here.
    const Underline &line = number ? numberUnderline_ : markUnderline_;
    p.fillRect(QRectF(at.x(), at.y() + line.Offset, letter.size().width(), line.Thickness), p.pen().color());
}

void PlannerGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // What the cells leave uncovered are the grid lines.
    p.fillRect(rect(), kGridLine);

    const QDate today = session_.Today();
    const QDate selected = session_.ShownDate();
    const QColor window = palette().color(QPalette::Base);
    const int width = this->width();

    for (int row = 0; row < kPlannerRows; ++row) {
        const bool numberRow = row % 3 == 0;
        p.setFont(numberRow ? numberFont_ : markFont_);
        for (int column = 0; column < kPlannerColumns; ++column) {
            const QRect r = CellRect(column, row);
            const bool left = column % 2 == 0;
            const bool weekend = (column / 2) % 7 >= 5;
            const int halfOffset = left ? 1 : -2;
            const std::string &text = cells_.Text(column, row);
            QColor ink = Qt::black;
            int textOffset;
            if (!numberRow) {
                textOffset = 1;
                const QDate d = cells_.Date(column, row);
                const bool past = !d.isValid() || d < today;
                const QColor dayColour = past ? kPastDay : window;
                const QColor weekendColour = past ? kPastWeekend : kWeekend;
                QColor fill;
                if (current_ == QPoint(column, row) && d.isValid()) {
                    ink = Qt::white;
                    fill = kSelectedCell;
                } else {
                    fill = YearSymbolColour(text, weekend ? weekendColour : dayColour);
                    if (!d.isValid())
                        fill = weekend ? kNoDayWeekend : kNoDay;
                }
                p.fillRect(r, fill);
            } else {
                textOffset = 2;
                QColor fill = kNumberBand;
                const QDate d = cells_.Date(column, row + 1);
                if (d.isValid() && d == selected) {
                    fill = Qt::red;
                    p.fillRect(r.adjusted(0, 0, 1, 0), fill);
                }
                if (left) {
                    // The day's number band: an outlined rectangle from here to the window's
                    // right edge, beyond the planner's, over which the next day's band is drawn;
                    // so only the part up to that day is drawn, and its right side never shows.
                    const int end = column + 2 < kPlannerColumns ? CellRect(column + 2, row).left() : width;
                    const int top = r.top();
                    const int bottom = r.top() + kPlannerCellHeight - 1;
                    p.fillRect(QRect(r.left(), top + 1, end - r.left(), kPlannerCellHeight - 2), fill);
                    p.fillRect(QRect(r.left(), top, end - r.left(), 1), Qt::black);
                    p.fillRect(QRect(r.left(), bottom, end - r.left(), 1), Qt::black);
                    p.fillRect(QRect(r.left(), top, 1, kPlannerCellHeight), Qt::black);
                }
            }
            if (!text.empty()) {
                p.setPen(ink);
                DrawLetter(p, QPoint(r.left() + halfOffset + textOffset, r.top() + 1),
                           static_cast<unsigned char>(text[0]), numberRow);
            }
        }
    }
    // The separators between days, over the whole height.
    for (int column = 1; column < kPlannerColumns; column += 2) {
        const int x = CellRect(column, 0).right() + 1;
        p.fillRect(QRect(x, 0, 1, height()), kDaySeparator);
    }
}

void PlannerGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a day's entry cells are taken: the current cell is always on the calendar's day.
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() < 0 || !cells_.Date(cell.x(), cell.y()).isValid())
        return;
    SetCurrentCell(cell);
    pressedAt_ = event->position().toPoint();
    emit cellClicked();
}

void PlannerGrid::mouseReleaseEvent(QMouseEvent *)
{
    pressedAt_.reset();
    // The red number band follows the date the click chose.
    update();
}

void PlannerGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressedAt_ || !event->buttons().testFlag(Qt::LeftButton) ||
        (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    const QPoint cell = CellAt(*pressedAt_);
    pressedAt_.reset();
    if (const std::optional<session::EntryOnDay> mark = MarkAt(cell)) {
        const std::string &text = cells_.Text(cell.x(), cell.y());
        // The mark less its symbol and duration characters: the entry's text.
        DragEntry(this, *mark, text.size() > 2 ? platform::FromAnsi(text.substr(2)) : QString());
    }
}

std::optional<session::EntryOnDay> PlannerGrid::MarkAt(QPoint cell) const
{
    const std::int64_t record = cells_.Entry(cell.x(), cell.y());
    const QDate date = cells_.Date(cell.x(), cell.y());
    const EntryTable &entries = session_.Store().Entries;
    if (record < 0 || static_cast<std::size_t>(record) >= entries.size() || !date.isValid())
        return std::nullopt;
    const std::uint16_t day = platform::DayNumberOf(date);
    if (day == kNoDate)
        return std::nullopt;
    return session::EntryOnDay{static_cast<int>(record), entries[static_cast<std::size_t>(record)].ItemType, day};
}

QDate PlannerGrid::DayAt(QPoint position) const
{
    const QPoint cell = CellAt(position);
    if (cell.x() < 0)
        return {};
    const QDate date = cells_.Date(cell.x(), cell.y());
    // A day-number cell has no date of its own: the marks below it have.
    return date.isValid() ? date : cells_.Date(cell.x(), cell.y() + 1);
}

void PlannerGrid::dragEnterEvent(QDragEnterEvent *event) { AnswerEntryDragEnter(*event); }

void PlannerGrid::dragMoveEvent(QDragMoveEvent *event) { AnswerEntryDrag(*event, DayAt(event->position().toPoint())); }

void PlannerGrid::dropEvent(QDropEvent *event)
{
    if (const std::optional<session::EntryMove> move = AnswerEntryDrag(*event, DayAt(event->position().toPoint())))
        QMetaObject::invokeMethod(this, [this, move = *move] { emit entryDropped(move); }, Qt::QueuedConnection);
}

void PlannerGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() < 0 || !cells_.Date(cell.x(), cell.y()).isValid())
        return;
    if (cell != current_) {
        SetCurrentCell(cell);
        emit cellClicked();
    }
    emit cellDoubleClicked();
}

void PlannerGrid::keyPressEvent(QKeyEvent *event)
{
    // Left and right alone move the year (the window sees them first). The other moves go by
    // whole days, never by the half-columns and rows a day is drawn in, so that each press
    // reaches another day and the keyboard's day is always the calendar's.
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const QDate day = cells_.Date(current_.x(), current_.y());
    QDate next;
    switch (event->key()) {
    case Qt::Key_Up: next = day.addMonths(-1); break;
    case Qt::Key_Down: next = day.addMonths(1); break;
    case Qt::Key_Left: next = shift ? day.addDays(-1) : QDate(); break;
    case Qt::Key_Right: next = shift ? day.addDays(1) : QDate(); break;
    default: break;
    }
    if (!next.isValid()) {
        event->ignore();
        return;
    }
    emit dayRequested(next);
}

} // namespace tessaryn::views
