#include "views/entry_list.h"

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
int WeekLineWidth(const WeekLineParts &parts, const QFont &plain, const QFont &styled, const DayItem &item)
{
    return QFontMetrics(styled).horizontalAdvance(parts.Text) + QFontMetrics(plain).horizontalAdvance(parts.Note) + 8 +
           WeekTextLeft(item);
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

// What a line shows, in words, for a screen reader: the time range of a timed entry in place of
// its start alone, the note, then each picture by what it means.
QString SpokenLine(const std::string &line, const DayItem &item)
{
    QString text = platform::FromAnsi(line).trimmed();
    const QString note = platform::FromAnsi(item.LineNote).trimmed();
    if (item.EntryType == kTimed && !note.isEmpty()) {
        // "19:00 Christmas Eve dinner" with the note "19:00-22:00": the range, then the text.
        const qsizetype space = text.indexOf(' ');
        if (space > 0 && note.startsWith(text.left(space)))
            text = text.mid(space + 1);
        text = note + " " + text;
    } else if (!note.isEmpty()) {
        text += " " + note;
    }
    QStringList marks;
    switch (item.TypeImage) {
    case IconId::Candle: marks << "anniversary"; break;
    case IconId::Crossed: marks << "crossed out"; break;
    case IconId::Clear: case IconId::Bell: case IconId::Chevron: case IconId::Memo: break;
    default: marks << QString("priority %1").arg(static_cast<int>(item.TypeImage) - static_cast<int>(IconId::Priority1) + 1);
    }
    if (item.AlarmImage == IconId::Bell)
        marks << "alarm";
    if (item.RepeatImage == IconId::Chevron)
        marks << "repeats";
    if (item.MemoImage == IconId::Memo)
        marks << "memo";
    if (LineFontStyle(item).StrikeOut && !marks.contains("crossed out"))
        marks << "crossed out";
    return marks.isEmpty() ? text : text + ", " + marks.join(", ");
}

} // namespace

EntryLineItem::EntryLineItem(std::string line, DayItem item) : Line(std::move(line)), Item(std::move(item))
{
    setText(platform::FromAnsi(Line));
    setData(Qt::AccessibleTextRole, SpokenLine(Line, Item));
}

bool EntryLineItem::operator<(const QListWidgetItem &other) const
{
    const auto *line = dynamic_cast<const EntryLineItem *>(&other);
    return line != nullptr ? LineTextLess(Line, line->Line) : QListWidgetItem::operator<(other);
}

EntryList::EntryList(Layout layout, QWidget *parent) : QListWidget(parent), layout_(layout)
{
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

void EntryList::AddLine(std::string line, DayItem item)
{
    addItem(new EntryLineItem(std::move(line), std::move(item)));
}

void EntryList::Clear()
{
    clear();
    SetHorizontalExtent(2);
}

EntryLineItem *EntryList::Line(int row) const { return dynamic_cast<EntryLineItem *>(item(row)); }

EntryLineItem *EntryList::SelectedLine() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<EntryLineItem *>(selected.front());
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
    const EntryLineItem *line = Line(row);
    if (line == nullptr)
        return 0;
    const QFontMetrics plain(font());
    const QFontMetrics styled(LineFont(font(), line->Item));
    if (layout_ == Layout::Plain)
        return plain.horizontalAdvance(line->text());
    const int m = MemoWidth(line->Item);
    if (layout_ == Layout::Week)
        return WeekLineWidth(WeekParts(*line), font(), LineFont(font(), line->Item), line->Item);
    if (layout_ == Layout::Timed) {
        const int n = plain.horizontalAdvance(platform::FromAnsi(line->Item.LineNote));
        return styled.horizontalAdvance(platform::FromAnsi(TimedText(line->Line))) + n + m + 42;
    }
    const int w = styled.horizontalAdvance(platform::FromAnsi(line->Line + " "));
    return plain.horizontalAdvance(platform::FromAnsi(line->Item.LineNote)) + w + m + 42;
}

int EntryList::LineHeight() const { return layout_ == Layout::Plain ? fontMetrics().height() : kLineHeight; }

void EntryList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    // Leaving a list leaves no line selected in it.
    clearSelection();
    setCurrentItem(nullptr);
}

bool EntryList::event(QEvent *event)
{
    const bool tab = event->type() == QEvent::KeyPress && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab ||
                                                          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backtab);
    const bool handled = QListWidget::event(event);
    if (tab)
        if (auto *to = qobject_cast<EntryList *>(QApplication::focusWidget()); to != nullptr && to != this)
            emit to->tabbedInto();
    return handled;
}

void EntryList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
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
    QListWidget::keyPressEvent(event);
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
    const auto *line = dynamic_cast<const EntryLineItem *>(currentItem());
    if (const std::optional<session::EntryOnDay> entry = EntryOf(line))
        DragEntry(this, *entry, line->text());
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
                          line->text());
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
        width = WeekLineWidth(parts, plain, styled, item);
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
