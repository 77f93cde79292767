#include "views/entry_drag.h"

#include "platform/qt_dates.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QWidget>

namespace tessaryn::views {

QMimeData *DraggedEntryData(const session::EntryOnDay &line, const QString &text)
{
    auto *data = new QMimeData;
    data->setData(kDraggedEntryType, QString("%1 %2 %3 %4")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(line.Record)
                                         .arg(line.ItemType)
                                         .arg(line.Day)
                                         .toLatin1());
    data->setText(text);
    return data;
}

std::optional<session::EntryOnDay> DraggedEntryOf(const QMimeData *data)
{
    if (data == nullptr || !data->hasFormat(kDraggedEntryType))
        return std::nullopt;
    const QStringList fields = QString::fromLatin1(data->data(kDraggedEntryType)).split(' ');
    if (fields.size() != 4)
        return std::nullopt;
    bool programOk = false, recordOk = false, typeOk = false, dayOk = false;
    // A drag from another program names a record of another diary.
    const qint64 program = fields[0].toLongLong(&programOk);
    const int record = fields[1].toInt(&recordOk);
    const uint type = fields[2].toUInt(&typeOk);
    const uint day = fields[3].toUInt(&dayOk);
    if (!programOk || program != QCoreApplication::applicationPid() || !recordOk || !typeOk || !dayOk || record < 0 ||
        type > 0xFF || day >= kNoDate)
        return std::nullopt;
    return session::EntryOnDay{record, static_cast<std::uint8_t>(type), static_cast<std::uint16_t>(day)};
}

void DragEntry(QWidget *source, const session::EntryOnDay &line, const QString &text)
{
    auto *drag = new QDrag(source); // deleted by Qt when the drag ends
    drag->setMimeData(DraggedEntryData(line, text));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void AnswerEntryDragEnter(QDragEnterEvent &event)
{
    if (DraggedEntryOf(event.mimeData()))
        event.acceptProposedAction();
    else
        event.ignore();
}

std::optional<session::EntryMove> AnswerEntryDrag(QDropEvent &event, const QDate &to)
{
    event.ignore();
    const std::optional<session::EntryOnDay> line = DraggedEntryOf(event.mimeData());
    const std::uint16_t day = to.isValid() ? platform::DayNumberOf(to) : kNoDate;
    if (!line || day == kNoDate)
        return std::nullopt;
    const bool copy = event.modifiers().testFlag(Qt::ControlModifier);
    if (!copy && day == line->Day)
        return std::nullopt;
    event.setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event.accept();
    return session::EntryMove{*line, day, copy};
}

} // namespace tessaryn::views
