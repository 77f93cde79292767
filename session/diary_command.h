#pragma once
// One change to the diary on the session's undo stack: what the records were and what they
// become, so that Undo puts back exactly what was there and Redo writes the change again.

#include "session/session.h"

#include <QUndoCommand>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn::session {

class DiaryCommand final : public QUndoCommand {
public:
    // Reads what `change` will replace from the session's store as it is now.
    DiaryCommand(Session &session, DiaryChange change);

    void redo() override;
    void undo() override;

private:
    Session &session_;
    DiaryChange change_;
    std::size_t sizeBefore_ = 0;
    std::vector<std::pair<std::uint32_t, DiaryEntry>> before_; // owned copies
    std::optional<std::vector<std::string>> todoListNamesBefore_;
};

// The name of an operation on one entry for the Undo and Redo items: `verb` and the entry's
// text in quotes ("Erase “Dentist”"), the text cut at 40 characters.
std::string OperationName(const std::string &verb, const DiaryEntry &entry);

} // namespace tessaryn::session
