#pragma once
// What the views ask of an entry besides opening it: a move or a copy to another day, a paste,
// an erase. Each is one change on the session's undo stack, and a repeating entry is asked about
// through the editor's own repeat-save and repeat-erase choices, as the editor asks.

#include "session/entry_requests.h"

#include <QObject>

#include <cstdint>

namespace tessaryn::session {
class Session;
}

namespace tessaryn::editor {

class RepeatEraseDialog;
class RepeatSaveDialog;

// Erases record `index`, standing on the day `day`, as the editor's Erase does: a single entry
// at once, a repeating one through the repeat-erase choice ("Just this one" disables `day`).
// False when the series' disabled dates are full and nothing was erased (the user is told);
// true otherwise, a cancelled choice too.
bool EraseWithChoice(session::Session &session, RepeatEraseDialog &repeatErase, std::uint32_t index,
                     std::uint16_t day);

class EntryOperations : public QObject {
    Q_OBJECT
public:
    EntryOperations(session::Session &session, RepeatSaveDialog &repeatSave, RepeatEraseDialog &repeatErase,
                    QObject *parent = nullptr);

    // Moves the entry to the day it was dropped on (a repeating one as the repeat-save choice
    // says, nothing when it is cancelled), or copies it there as a single entry. A line whose
    // record is no longer what it listed (erased, changed in type) does nothing, nor does a move
    // to its own day.
    void Move(const session::EntryMove &move);
    // Adds the pasted entry as a single entry on its day.
    void Paste(const session::PastedEntry &paste);
    // Erases the line's entry through EraseWithChoice.
    void Erase(const session::EntryOnDay &line);

private:
    // Whether the line still stands for its record.
    bool Listed(const session::EntryOnDay &line) const;

    session::Session &session_;
    RepeatSaveDialog &repeatSave_;
    RepeatEraseDialog &repeatErase_;
};

} // namespace tessaryn::editor
