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
    // In reverse, so that undoing a change that wrote one record twice leaves its first state.
    for (auto it = change_.Writes.Replaced.rbegin(); it != change_.Writes.Replaced.rend(); ++it)
        before_.emplace_back(it->first, OwnedCopy(entries[it->first]));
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
