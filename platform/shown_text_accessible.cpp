#include "platform/shown_text_accessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tessaryn::platform {

void ShownTextInterface::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QLineEdit *line = Line();
    if (selectionIndex != 0 || line == nullptr || !line->hasSelectedText())
        return;
    *startOffset = line->selectionStart();
    *endOffset = line->selectionEnd();
}

int ShownTextInterface::selectionCount() const
{
    const QLineEdit *line = Line();
    return line != nullptr && line->hasSelectedText() ? 1 : 0;
}

void ShownTextInterface::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void ShownTextInterface::removeSelection(int selectionIndex)
{
    if (QLineEdit *line = Line(); line != nullptr && selectionIndex == 0)
        line->deselect();
}

void ShownTextInterface::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (QLineEdit *line = Line(); line != nullptr && selectionIndex == 0)
        line->setSelection(startOffset, endOffset - startOffset);
}

int ShownTextInterface::cursorPosition() const
{
    const QLineEdit *line = Line();
    return line != nullptr ? line->cursorPosition() : characterCount();
}

void ShownTextInterface::setCursorPosition(int position)
{
    if (QLineEdit *line = Line())
        line->setCursorPosition(position);
}

QString ShownTextInterface::text(int startOffset, int endOffset) const
{
    const QString shown = ShownText();
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = static_cast<int>(shown.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int ShownTextInterface::characterCount() const { return static_cast<int>(ShownText().size()); }

QRect ShownTextInterface::characterRect(int offset) const
{
    const QString shown = ShownText();
    const QWidget *widget = Line() != nullptr ? static_cast<QWidget *>(Line()) : TextWidget();
    if (widget == nullptr || offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(widget->font());
    // A line places its text behind its caret (scrolled and inset as it draws it); a control
    // without one draws it from its left edge, past its frame.
    int left = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    if (const QLineEdit *line = Line())
        left = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - metrics.horizontalAdvance(shown.left(line->cursorPosition()));
    const int x = left + metrics.horizontalAdvance(shown.left(offset));
    const int y = (widget->height() - metrics.height()) / 2;
    const QRect box(x, y, metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return QRect(widget->mapToGlobal(box.topLeft()), box.size());
}

int ShownTextInterface::offsetAtPoint(const QPoint &point) const
{
    QLineEdit *line = Line();
    if (line == nullptr)
        return -1;
    const QPoint at = line->mapFromGlobal(point);
    return line->rect().contains(at) ? line->cursorPositionAt(at) : -1;
}

void ShownTextInterface::scrollToSubstring(int, int) {}

QString ShownTextInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text: the controls draw it in one font.
    *startOffset = 0;
    *endOffset = std::max(characterCount(), offset);
    return {};
}

void AnnounceShownTextChange(QObject *control, const QString &before, const QString &after, int caret)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextRemoveEvent removed(control, 0, before);
    QAccessible::updateAccessibility(&removed);
    QAccessibleTextInsertEvent inserted(control, 0, after);
    QAccessible::updateAccessibility(&inserted);
    QAccessibleTextCursorEvent moved(control, caret);
    QAccessible::updateAccessibility(&moved);
}

} // namespace tessaryn::platform
