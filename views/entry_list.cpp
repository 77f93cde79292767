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

void EntryLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const EntryLineItem *line = list_->Line(index.row());
    if (line == nullptr)
        return;
    const DayItem &item = line->Item;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;
    const int left = rect.left();
    const int top = rect.top();
    const qreal ratio = painter->device()->devicePixelRatioF();

    if (list_->LineLayout() == EntryList::Layout::Plain) {
        painter->save();
        painter->fillRect(QRect(0, top, list_->viewport()->width(), rect.height()),
                          selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base));
        painter->setFont(list_->font());
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
        painter->drawText(QRect(left + 1, top, 4000, rect.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          line->Text());
        if (option.state & QStyle::State_HasFocus)
            DrawFocusMark(*painter, QRect(0, top, list_->viewport()->width(), rect.height()),
                          selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
        painter->restore();
        return;
    }

    painter->save();
    painter->fillRect(QRect(0, rect.top(), qMax(rect.right() + 1, list_->viewport()->width()), rect.height()),
                      selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
    auto icon = [&](IconId id, int x, int y) { painter->drawPixmap(x, y, LineIcon(id, ratio)); };
    const int m = MemoWidth(item);
    const QFont plain = list_->font();
    const QFont styled = LineFont(plain, item);
    const QColor textColour = selected ? QColor(Qt::white) : QColor(Qt::black);
    auto text = [&](int x, const QFont &font, const QColor &colour, const QString &s) {
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(x, top, 4000, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
    };

    int width = 0;
    if (list_->LineLayout() == EntryList::Layout::Week) {
        icon(item.TypeImage, left, top + 2);
        icon(item.AlarmImage, left + 10, top + 2);
        icon(item.MemoImage, left + 20, top + 2);
        icon(item.RepeatImage, left + 30, top + 2);
        const WeekLineParts parts = WeekParts(*line);
        const int x0 = left + WeekTextLeft(item);
        const QFontMetrics plainMetrics(plain);
        const QFontMetrics styledMetrics(styled);
        if (parts.NoteFirst) {
            text(x0, plain, kTimedNote, parts.Note);
            text(x0 + plainMetrics.horizontalAdvance(parts.Note), styled, textColour, parts.Text);
        } else {
            text(x0, styled, textColour, parts.Text);
            text(x0 + styledMetrics.horizontalAdvance(parts.Text), plain, kUntimedNote, parts.Note);
        }
        width = WeekLineWidth(parts, plainMetrics, styledMetrics, item);
    } else if (list_->LineLayout() == EntryList::Layout::Timed) {
        icon(item.AlarmImage, left, top);
        icon(item.RepeatImage, left + 20, top);
        icon(item.MemoImage, left + 10, top);
        const QString note = platform::FromAnsi(item.LineNote);
        const int n = QFontMetrics(plain).horizontalAdvance(note);
        text(left + 22 + m, plain, kTimedNote, note);
        const QString entry = platform::FromAnsi(TimedText(line->Line));
        text(left + n + 22 + m, styled, textColour, entry);
        width = QFontMetrics(styled).horizontalAdvance(entry) + n + m + 42;
    } else {
        icon(item.TypeImage, left, top);
        icon(item.AlarmImage, left + 10, top);
        icon(item.MemoImage, left + 20, top);
        icon(item.RepeatImage, left + 30, top);
        const QString entry = platform::FromAnsi(line->Line + " ");
        const int w = QFontMetrics(styled).horizontalAdvance(entry);
        text(left + 32 + m, styled, textColour, entry);
        const QString note = platform::FromAnsi(item.LineNote);
        text(left + w + 32 + m, plain, kUntimedNote, note);
        width = QFontMetrics(plain).horizontalAdvance(note) + w + m + 42;
    }
    painter->setPen(kSeparator);
    painter->drawLine(list_->viewport()->width(), rect.bottom(), 0, rect.bottom());
    if (option.state & QStyle::State_HasFocus)
        DrawFocusMark(*painter, QRect(0, top, list_->viewport()->width(), rect.height()), textColour);
    painter->restore();

    // The extent follows the widest line drawn; it is set once the last line has been drawn.
    const std::optional<int> extent = UpdateListExtent(list_->widest, static_cast<std::uint16_t>(qMax(0, width)),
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
