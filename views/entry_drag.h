#pragma once
// Dragging an entry's line or mark to another day: what the drag carries (the record and the day
// it stands on, and its text for other programs), and how a day answers it. A drop moves the
// entry; Ctrl held at the drop copies it. The cursor shows which, and Escape cancels the drag.

#include "session/entry_requests.h"

#include <QDate>
#include <QString>

#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QWidget;

namespace tessaryn::views {

// The type of a dragged entry's data. It names a record of the open diary, so it names the
// program too, and only the program's own windows take it.
inline constexpr const char *kDraggedEntryType = "application/x-tessaryn-dragged-entry";

// The data of a drag of `line`, with `text` as plain text beside it.
QMimeData *DraggedEntryData(const session::EntryOnDay &line, const QString &text);
// The line a drag of this program carries; nothing for data of another kind, another program's or
// damaged data.
std::optional<session::EntryOnDay> DraggedEntryOf(const QMimeData *data);

// Drags `line` from `source` until it is dropped or cancelled.
void DragEntry(QWidget *source, const session::EntryOnDay &line, const QString &text);

// Answers a drag that enters a widget of days: taken when it is an entry dragged from one of the
// program's windows, whatever day it enters on, so that the moves over the days follow.
void AnswerEntryDragEnter(QDragEnterEvent &event);
// Answers a drag that moves over or is dropped on the day `to` (an invalid date: no day
// of the diary): it is taken, as a move or (Ctrl held) a copy, when it is an entry dragged from
// one of the program's windows, unless it would move the entry to the day it stands on. Returns
// what the drop would do, or nothing for a drag that is refused.
std::optional<session::EntryMove> AnswerEntryDrag(QDropEvent &event, const QDate &to);

} // namespace tessaryn::views
