#include "session/diary_command.h"

#include "data/ansi_text.h"

#include <QString>

namespace tessaryn::session {

DiaryCommand::DiaryCommand(Session &session, DiaryChange change)
    : QUndoCommand(QString::fromStdString(change.Name)), session_(session), change_(std::move(change))
{
    const EntryTable &entries = session_.Store().Entries;
    sizeBefore_ = entries.size();
    before_.reserve(change_.Writes.Replaced.size());
    for (const auto &[index, record] : change_.Writes.Replaced)
        before_.emplace_back(index, OwnedCopy(entries[index]));
    if (change_.TodoListNames)
        todoListNamesBefore_ = session_.Store().TodoListNames;
}

void DiaryCommand::redo()
{
    session_.Write(change_.Writes.Replaced, sizeBefore_, change_.Writes.Appended, change_.TodoListNames);
}

void DiaryCommand::undo() { session_.Write(before_, sizeBefore_, {}, todoListNamesBefore_); }

std::string OperationName(const std::string &verb, const DiaryEntry &entry)
{
    QString text = QString::fromStdString(AnsiToUtf8(entry.ItemText));
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    return verb + " \u201C" + text.toStdString() + "\u201D";
}

} // namespace tessaryn::session
