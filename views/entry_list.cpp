#include "views/entry_list.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "platform/ansi_qstring.h"
#include "engine/line_text.h"
#include "platform/qt_dates.h"
#include "views/entry_drag.h"
#include "views/line_icons.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <array>
#include <unordered_map>

namespace tessaryn::views {

namespace {

const QColor kTimedNote(0, 0, 255);
const QColor kUntimedNote(255, 0, 0);
const QColor kSeparator(187, 255, 187);

// The width of the memo column: the memo picture is one pixel narrower than the others.
int MemoWidth(const DayItem &item) { return IconSize(item.MemoImage).width(); }

// The entry's text of a timed line: the line less its six-character time prefix.
std::string TimedText(const std::string &line) { return line.size() > 6 ? line.substr(6) : std::string(); }

// What a week line draws after its icons: the text in the entry's style and the plain note, the
// time range of a timed line before its text, any other note after it. A line of another type
// draws nothing.
struct WeekLineParts {
    QString Text;
    QString Note;
    bool NoteFirst = false;
};

WeekLineParts WeekParts(const EntryLineItem &line)
{
    switch (line.Item.EntryType) {
    case kTimed: return {platform::FromAnsi(TimedText(line.Line)), platform::FromAnsi(line.Item.LineNote), true};
    case kUntimed: return {platform::FromAnsi(line.Line), {}, false};
    case kAnniversary:
    case kTodo: return {platform::FromAnsi(line.Line + " "), platform::FromAnsi(line.Item.LineNote), false};
    default: return {};
    }
}

// The icon columns of a week line are as wide as four memo pictures, so its text starts 4 pixels
// further left when the memo is shown.
int WeekTextLeft(const DayItem &item) { return 4 * MemoWidth(item); }

// Text, note and icon area, and 8 pixels to spare.
int WeekLineWidth(const WeekLineParts &parts, const QFontMetrics &plain, const QFontMetrics &styled,
                  const DayItem &item)
{
    return styled.horizontalAdvance(parts.Text) + plain.horizontalAdvance(parts.Note) + 8 + WeekTextLeft(item);
}

// The focus mark: a dotted frame round the current line of the list that has the keyboard, in
// the colour of the line's text, so it shows on a selected line and on a plain one alike.
void DrawFocusMark(QPainter &painter, const QRect &line, const QColor &colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(line.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

QFont LineFont(const QFont &base, const DayItem &item)
{
    const FontStyle style = LineFontStyle(item);
    QFont font = base;
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    font.setStrikeOut(style.StrikeOut);
    return font;
}

namespace {

// Measures the lines of one list. It keeps the metrics of each style of the list's font, and the
// widths of the notes it has met, since the timed lines of a day share a few time ranges.
class LineMeasure {
public:
    LineMeasure(const QFont &font, EntryList::Layout layout) : font_(font), plain_(font), layout_(layout) {}

    // The width the line takes when drawn.
    int Width(const EntryLineItem &line)
    {
        const DayItem &item = line.Item;
        if (layout_ == EntryList::Layout::Plain)
            return plain_.horizontalAdvance(line.Text());
        if (layout_ == EntryList::Layout::Week)
            return WeekLineWidth(WeekParts(line), plain_, Styled(item), item);
        const int m = MemoWidth(item);
        if (layout_ == EntryList::Layout::Timed)
            return Styled(item).horizontalAdvance(platform::FromAnsi(TimedText(line.Line))) + NoteWidth(item.LineNote) +
                   m + 42;
        return Styled(item).horizontalAdvance(platform::FromAnsi(line.Line + " ")) + NoteWidth(item.LineNote) + m + 42;
    }

private:
    const QFontMetrics &Styled(const DayItem &item)
    {
        const FontStyle style = LineFontStyle(item);
        std::optional<QFontMetrics> &metrics =
            styled_[(style.Bold ? 1 : 0) | (style.Italic ? 2 : 0) | (style.Underline ? 4 : 0) | (style.StrikeOut ? 8 : 0)];
        if (!metrics)
            metrics.emplace(LineFont(font_, item));
        return *metrics;
    }

    int NoteWidth(const std::string &note)
    {
        const auto [at, added] = notes_.try_emplace(note, 0);
        if (added)
            at->second = plain_.horizontalAdvance(platform::FromAnsi(note));
        return at->second;
    }

    QFont font_;
    QFontMetrics plain_;
    EntryList::Layout layout_;
    std::array<std::optional<QFontMetrics>, 16> styled_;
    std::unordered_map<std::string, int> notes_;
};

} // namespace

EntryList::EntryList(Layout layout, QWidget *parent)
    : QListView(parent), lines_(new EntryLineModel(this)), layout_(layout)
{
    setModel(lines_);
    setItemDelegate(new EntryLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab and Shift+Tab reach the lists as a click does, so a keyboard alone can pick a day.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(layout == Layout::Plain ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
}

void EntryList::SetLines(ListedLines lines)
{
    LinesChanged();
    lines_->Assign(std::move(lines));
    // A list refilled under the keyboard (another day) keeps a selected line to act on.
    if (hasFocus())
        FocusLine(count() > 0 ? 0 : -1, true);
}

void EntryList::Clear()
{
    LinesChanged();
    lines_->Clear();
    SetHorizontalExtent(2);
}

QRect EntryList::LineRect(int row) const { return visualRect(lines_->index(row)); }

void EntryList::setCurrentRow(int row)
{
    selectionModel()->setCurrentIndex(lines_->index(row), QItemSelectionModel::ClearAndSelect);
}

const EntryLineItem *EntryList::SelectedLine() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : Line(selected.front().row());
}

void EntryList::SetHorizontalExtent(int extent)
{
    if (extent == extent_)
        return;
    extent_ = extent;
    // Every line reports the extent as its width, so the list scrolls over the widest one.
    scheduleDelayedItemsLayout();
}

int EntryList::LineWidth(int row) const
{
    return row < 0 || row >= count() ? 0 : LineMeasure(font(), layout_).Width(lines_->MakeLine(row));
}

void EntryList::LinesChanged()
{
    ++changes_;
    measuring_ = false;
    lastRow_ = 0;
}

void EntryList::FocusLine(int row, bool withList)
{
    setCurrentRow(row);
    if (!QAccessible::isActive())
        return;
    // Told once the focus has settled: Qt tells of the list itself after its focus-in, and of the
    // current line only when it changes, so a line already current would go unheard.
    QTimer::singleShot(0, this, [this, row, withList] {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this);
        if (!hasFocus() || list == nullptr || currentIndex().row() != row)
            return;
        if (withList) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleTableInterface *table = list->tableInterface();
        QAccessibleInterface *line = table != nullptr ? table->cellAt(row, 0) : nullptr;
        if (line == nullptr)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(list->indexOfChild(line));
        QAccessible::updateAccessibility(&focus);
    });
}

void EntryList::FitExtentToLines()
{
    LinesChanged();
    measured_ = 0;
    SetHorizontalExtent(2);
    MeasureMoreLines();
}

void EntryList::MeasureMoreLines()
{
    LineMeasure measure(font(), layout_);
    int widest = extent_;
    const int end = qMin(count(), measured_ + kLinesMeasuredAtOnce);
    for (; measured_ < end; ++measured_)
        widest = qMax(widest, measure.Width(lines_->MakeLine(measured_))); // made, not kept
    SetHorizontalExtent(widest);
    measuring_ = measured_ < count();
    if (measuring_)
        QTimer::singleShot(0, this, [this, changes = changes_] {
            if (changes == changes_)
                MeasureMoreLines();
        });
}

int EntryList::LineHeight() const { return layout_ == Layout::Plain ? fontMetrics().height() : kLineHeight; }

void EntryList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Back from a menu opened over the list, the line selected before is still selected.
    if (count() == 0 || SelectedLine() != nullptr)
        return;
    FocusLine(qBound(0, lastRow_, count() - 1), false);
}

void EntryList::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    // A menu opened over the list is no leaving: its commands are for the line selected.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason)
        return;
    if (currentIndex().isValid())
        lastRow_ = currentIndex().row();
    // Leaving a list leaves no line selected in it.
    clearSelection();
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

bool EntryList::event(QEvent *event)
{
    const bool tab = event->type() == QEvent::KeyPress && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab ||
                                                          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backtab);
    const bool handled = QListView::event(event);
    if (tab)
        if (auto *to = qobject_cast<EntryList *>(QApplication::focusWidget()); to != nullptr && to != this)
            emit to->tabbedInto();
    return handled;
}

void EntryList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    emit lineDoubleClicked();
}

void EntryList::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the selected line, as a double-click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedLine() != nullptr) {
        emit lineDoubleClicked();
        event->accept();
        return;
    }
    // Taken before the list's own Ctrl+C, which would copy the line's text alone.
    const std::pair<QKeySequence::StandardKey, void (EntryList::*)()> edits[] = {
        {QKeySequence::Copy, &EntryList::copyRequested},
        {QKeySequence::Cut, &EntryList::cutRequested},
        {QKeySequence::Paste, &EntryList::pasteRequested},
        {QKeySequence::Delete, &EntryList::eraseRequested},
    };
    for (const auto &[key, request] : edits)
        if (event->matches(key)) {
            emit(this->*request)();
            event->accept();
            return;
        }
    QListView::keyPressEvent(event);
}

std::optional<session::EntryOnDay> EntryList::EntryOf(const EntryLineItem *line) const
{
    if (line == nullptr || line->Item.EntryType == 0 || !day_.isValid())
        return std::nullopt;
    const std::uint16_t day = platform::DayNumberOf(day_);
    if (day == kNoDate)
        return std::nullopt;
    return session::EntryOnDay{line->Item.EntryIndex, line->Item.EntryType, day};
}

void EntryList::AllowEntryDrags()
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void EntryList::startDrag(Qt::DropActions)
{
    const EntryLineItem *line = Line(currentIndex().row());
    if (const std::optional<session::EntryOnDay> entry = EntryOf(line))
        DragEntry(this, *entry, line->Text());
}

void EntryList::dragEnterEvent(QDragEnterEvent *event) { AnswerEntryDragEnter(*event); }

void EntryList::dragMoveEvent(QDragMoveEvent *event) { AnswerEntryDrag(*event, day_); }

void EntryList::dropEvent(QDropEvent *event)
{
    if (const std::optional<session::EntryMove> move = AnswerEntryDrag(*event, day_))
        QMetaObject::invokeMethod(this, [this, move = *move] { emit entryDropped(move); }, Qt::QueuedConnection);
}

EntryLineDelegate::EntryLineDelegate(EntryList *list) : QStyledItemDelegate(list), list_(list) {}

QSize EntryLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (list_->LineLayout() == EntryList::Layout::Plain)
        return {list_->LineWidth(index.row()), list_->LineHeight()};
    return {list_->HorizontalExtent(), kLineHeight};
}

namespace {

// A line laid out in its row: the pictures and runs of text it draws, in the order they are
// drawn, and the width it takes (what the list's extent is made of; 0 on a plain line, which
// does not scroll).
struct LaidOutLine {
    struct Picture {
        IconId Id;
        int X, Y;
    };
    struct Run {
        QRect Box;
        QFont Font;
        QColor Colour;
        QString Text;
    };

    void AddPicture(IconId id, int x, int y) { Pictures[PictureCount++] = {id, x, y}; }
    void AddRun(const QRect &box, const QFont &font, const QColor &colour, const QString &text)
    {
        Runs[RunCount++] = {box, font, colour, text};
    }

    std::array<Picture, 4> Pictures{};
    int PictureCount = 0;
    std::array<Run, 2> Runs;
    int RunCount = 0;
    int Width = 0;
};

// Where the parts of `line` go in `row`, measured in `font` (the list's), the entry's own text
// in `textColour`.
LaidOutLine LayOutLine(const EntryLineItem &line, EntryList::Layout layout, const QFont &font, const QRect &row,
                       const QColor &textColour)
{
    LaidOutLine laidOut;
    const int left = row.left();
    const int top = row.top();
    if (layout == EntryList::Layout::Plain) {
        laidOut.AddRun(QRect(left + 1, top, 4000, row.height()), font, textColour, line.Text());
        return laidOut;
    }
    const DayItem &item = line.Item;
    const int m = MemoWidth(item);
    const QFont &plain = font;
    const QFont styled = LineFont(plain, item);
    auto run = [&](int x, const QFont &runFont, const QColor &colour, const QString &text) {
        laidOut.AddRun(QRect(x, top, 4000, kLineHeight), runFont, colour, text);
    };
    if (layout == EntryList::Layout::Week) {
        laidOut.AddPicture(item.TypeImage, left, top + 2);
        laidOut.AddPicture(item.AlarmImage, left + 10, top + 2);
        laidOut.AddPicture(item.MemoImage, left + 20, top + 2);
        laidOut.AddPicture(item.RepeatImage, left + 30, top + 2);
        const WeekLineParts parts = WeekParts(line);
        const int x0 = left + WeekTextLeft(item);
        const QFontMetrics plainMetrics(plain);
        const QFontMetrics styledMetrics(styled);
        if (parts.NoteFirst) {
            run(x0, plain, kTimedNote, parts.Note);
            run(x0 + plainMetrics.horizontalAdvance(parts.Note), styled, textColour, parts.Text);
        } else {
            run(x0, styled, textColour, parts.Text);
            run(x0 + styledMetrics.horizontalAdvance(parts.Text), plain, kUntimedNote, parts.Note);
        }
        laidOut.Width = WeekLineWidth(parts, plainMetrics, styledMetrics, item);
    } else if (layout == EntryList::Layout::Timed) {
        laidOut.AddPicture(item.AlarmImage, left, top);
        laidOut.AddPicture(item.RepeatImage, left + 20, top);
        laidOut.AddPicture(item.MemoImage, left + 10, top);
        const QString note = platform::FromAnsi(item.LineNote);
        const int n = QFontMetrics(plain).horizontalAdvance(note);
        run(left + 22 + m, plain, kTimedNote, note);
        const QString entry = platform::FromAnsi(TimedText(line.Line));
        run(left + n + 22 + m, styled, textColour, entry);
        laidOut.Width = QFontMetrics(styled).horizontalAdvance(entry) + n + m + 42;
    } else {
        laidOut.AddPicture(item.TypeImage, left, top);
        laidOut.AddPicture(item.AlarmImage, left + 10, top);
        laidOut.AddPicture(item.MemoImage, left + 20, top);
        laidOut.AddPicture(item.RepeatImage, left + 30, top);
        const QString entry = platform::FromAnsi(line.Line + " ");
        const int w = QFontMetrics(styled).horizontalAdvance(entry);
        run(left + 32 + m, styled, textColour, entry);
        const QString note = platform::FromAnsi(item.LineNote);
        run(left + w + 32 + m, plain, kUntimedNote, note);
        laidOut.Width = QFontMetrics(plain).horizontalAdvance(note) + w + m + 42;
    }
    return laidOut;
}

// How a row is painted round its line: its background, the separator under it, the focus mark.
struct RowPaint {
    QRect Background;
    QColor BackgroundColour;
    bool Separator = false;
    int ViewportWidth = 0;
    bool Focus = false;
    QColor FocusColour;
};

// Paints the row `row` and the line laid out in it.
void PaintLine(QPainter &painter, const LaidOutLine &line, const RowPaint &paint, const QRect &row)
{
    painter.save();
    painter.fillRect(paint.Background, paint.BackgroundColour);
    const qreal ratio = painter.device()->devicePixelRatioF();
    for (int i = 0; i < line.PictureCount; ++i) {
        const LaidOutLine::Picture &picture = line.Pictures[static_cast<std::size_t>(i)];
        painter.drawPixmap(picture.X, picture.Y, LineIcon(picture.Id, ratio));
    }
    for (int i = 0; i < line.RunCount; ++i) {
        const LaidOutLine::Run &run = line.Runs[static_cast<std::size_t>(i)];
        painter.setFont(run.Font);
        painter.setPen(run.Colour);
        painter.drawText(run.Box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.Text);
    }
    if (paint.Separator) {
        painter.setPen(kSeparator);
        painter.drawLine(paint.ViewportWidth, row.bottom(), 0, row.bottom());
    }
    if (paint.Focus)
        DrawFocusMark(painter, QRect(0, row.top(), paint.ViewportWidth, row.height()), paint.FocusColour);
    painter.restore();
}

} // namespace

void EntryLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const EntryLineItem *line = list_->Line(index.row());
    if (line == nullptr)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const bool plain = list_->LineLayout() == EntryList::Layout::Plain;
    const QRect &row = option.rect;
    RowPaint paint;
    paint.ViewportWidth = list_->viewport()->width();
    paint.Focus = option.state & QStyle::State_HasFocus;
    paint.Separator = !plain;
    // A plain list takes the palette's colours; the owner-drawn lines are black on white, and
    // white on the highlight when selected.
    const QColor textColour = selected ? (plain ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::white))
                                       : QColor(Qt::black);
    paint.FocusColour = textColour;
    paint.BackgroundColour = selected ? option.palette.color(QPalette::Highlight)
                                      : plain ? option.palette.color(QPalette::Base) : QColor(Qt::white);
    paint.Background = QRect(0, row.top(), plain ? paint.ViewportWidth : qMax(row.right() + 1, paint.ViewportWidth),
                             row.height());
    const LaidOutLine laidOut = LayOutLine(*line, list_->LineLayout(), list_->font(), row, textColour);
    PaintLine(*painter, laidOut, paint, row);
    if (plain)
        return;

    // The extent follows the widest line drawn; it is set once the last line has been drawn.
    const std::optional<int> extent = UpdateListExtent(list_->widest, static_cast<std::uint16_t>(qMax(0, laidOut.Width)),
                                                       index.row(), list_->count());
    if (extent && *extent > list_->HorizontalExtent()) {
        QPointer<EntryList> list = list_;
        const int value = *extent;
        QTimer::singleShot(0, list_, [list, value] {
            if (list)
                list->SetHorizontalExtent(value);
        });
    }
}

} // namespace tessaryn::views
