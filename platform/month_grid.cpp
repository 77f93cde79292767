#include "platform/month_grid.h"

#include "data/date_rules.h"
#include "data/locale_format.h"
#include "platform/accessible_names.h"
#include "platform/ansi_qstring.h"
#include "platform/month_grid_accessible.h"
#include "platform/qt_dates.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <array>

namespace tessaryn::platform {

namespace {
constexpr int kRows = 7; // the header and six weeks
constexpr int kColumns = 7;

// The height of the line at the top of a week row that its number is drawn in, when the row is
// taller than one line.
constexpr int kNumberLineRole = Qt::UserRole;

// Draws a week number in its row's first line, the rest of the row left blank, so the column
// holds one line for each week (and a screen reader reads six numbers, not blank spacers).
class WeekNumberDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem line(option);
        if (const int height = index.data(kNumberLineRole).toInt(); height > 0)
            line.rect.setHeight(qMin(height, option.rect.height()));
        QStyledItemDelegate::paint(painter, line, index);
    }
};
} // namespace

MonthGrid::MonthGrid(const QDate &date, QWidget *parent) : QWidget(parent), date_(date), background_(Qt::white)
{
    InstallMonthGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    QLocale locale;
    for (int day = 1; day <= 7; ++day) {
        dayNames_ << locale.dayName(day, QLocale::ShortFormat);
        longDayNames_ << locale.dayName(day, QLocale::LongFormat);
    }
}

void MonthGrid::SetSelectedDate(const QDate &date)
{
    if (!date.isValid() || date == date_)
        return;
    const QDate before = date_;
    date_ = date;
    update();
    NotifyDateMoved(*this, before);
    emit dateChanged(date_);
}

void MonthGrid::SetDayNames(const QStringList &names)
{
    if (names.size() == kColumns) {
        dayNames_ = names;
        update();
    }
}

void MonthGrid::SetDayColour(const QColor &colour)
{
    background_ = colour;
    update();
}

QPoint MonthGrid::CellOf(const QDate &date)
{
    const int offset = QDate(date.year(), date.month(), 1).dayOfWeek() - 1; // Monday first
    const int index = offset + date.day() - 1;
    return {index % kColumns, index / kColumns};
}

QRectF MonthGrid::CellRect(int row, int column) const
{
    const qreal w = width() / qreal(kColumns);
    const qreal h = height() / qreal(kRows);
    return {column * w, row * h, w, h};
}

QString MonthGrid::DateName(const QDate &date) const
{
    // The diary's words once its look is applied; the system's until then.
    return locale_ != nullptr ? SpokenDate(*locale_, date) : QLocale().toString(date, "dddd d MMMM yyyy");
}

QDate MonthGrid::DateAt(const QPoint &position) const
{
    const int column = position.x() * kColumns / qMax(1, width());
    const int row = position.y() * kRows / qMax(1, height()) - 1;
    if (row < 0 || row >= kRows - 1 || column < 0 || column >= kColumns)
        return {};
    const QDate first(date_.year(), date_.month(), 1);
    const int day = row * kColumns + column - (first.dayOfWeek() - 1) + 1;
    if (day < 1 || day > first.daysInMonth())
        return {};
    return QDate(date_.year(), date_.month(), day);
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    QFont header = font();
    header.setBold(false);
    painter.setFont(header);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = 0; column < kColumns; ++column)
        painter.drawText(CellRect(0, column), Qt::AlignCenter, dayNames_.value(column));

    painter.setFont(font());
    const QDate first(date_.year(), date_.month(), 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(date_.year(), date_.month(), day);
        const QPoint cell = CellOf(date);
        const QRectF r = CellRect(cell.y() + 1, cell.x());
        if (date == date_) {
            painter.fillRect(r, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::WindowText));
        }
        painter.drawText(r, Qt::AlignCenter, QString::number(day));
    }
    if (hasFocus()) {
        const QPoint cell = CellOf(date_);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(CellRect(cell.y() + 1, cell.x()).adjusted(0.5, 0.5, -1, -1));
    }
}

void MonthGrid::mousePressEvent(QMouseEvent *event)
{
    SetSelectedDate(DateAt(event->position().toPoint()));
}

void MonthGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QDate date = DateAt(event->position().toPoint());
    if (date.isValid()) {
        SetSelectedDate(date);
        emit dateActivated(date);
    }
}

void MonthGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    NotifyFocusTaken(*this);
}

void MonthGrid::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    default: QWidget::keyPressEvent(event); return;
    }
    SetSelectedDate(date_.addDays(step));
}

void MonthGrid::ApplyDiaryLook(const LocaleFormat &locale)
{
    SetDayColour(QColor(0, 255, 255));
    QFont calendarFont("Arial");
    calendarFont.setPixelSize(10);
    calendarFont.setBold(true);
    setFont(calendarFont);
    QStringList names;
    longDayNames_.clear();
    for (int weekday = 0; weekday < 7; ++weekday) {
        names << FromAnsi(locale.ShortDayName(weekday));
        longDayNames_ << FromAnsi(locale.DayName(weekday));
    }
    SetDayNames(names);
    locale_ = &locale;
}

void StyleWeekColumn(QListWidget *list)
{
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setBold(true);
    courier.setPixelSize(9);
    list->setFont(courier);
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet("QListWidget { background: palette(button); color: red; }"
                        "QListWidget::item { padding: 0px; margin: 0px; }");
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setSpacing(0);
    list->setItemDelegate(new WeekNumberDelegate(list));
}

void FillWeekColumn(QListWidget *list, const QDate &date, WeekColumnRows rows)
{
    list->clear();
    const int lines = 1 + qMax(0, rows.BlankLines);
    // Rows of one line are all alike; the last of taller rows is only its number's line.
    list->setUniformItemSizes(lines == 1);
    const std::array<std::uint16_t, 6> weeks = MonthRowWeekNumbers(ToYmd(date));
    // The lines of a row share its height, the first ones taking the odd pixels, so every number
    // sits level with its grid row however the height divides.
    const int numberLine = rows.RowHeight / lines + (rows.RowHeight % lines > 0 ? 1 : 0);
    for (std::size_t row = 0; row < weeks.size(); ++row) {
        auto *item = new QListWidgetItem(QString::number(weeks[row]), list);
        const bool last = row + 1 == weeks.size();
        item->setSizeHint(QSize(list->width(), last || lines == 1 ? numberLine : rows.RowHeight));
        item->setData(kNumberLineRole, lines > 1 ? numberLine : 0);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace tessaryn::platform
