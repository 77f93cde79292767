#include "views/entry_actions.h"

#include "platform/qt_dates.h"
#include "session/session.h"
#include "views/diary_view_window.h"
#include "views/entry_clipboard.h"
#include "views/entry_list.h"

namespace tessaryn::views {

namespace {

// Puts the selected line's entry on the clipboard; the line as it stands on its day, or nothing.
std::optional<session::EntryOnDay> CopySelected(const EntryList &list, session::Session &session)
{
    const EntryLineItem *line = list.SelectedLine();
    const std::optional<session::EntryOnDay> entry = list.EntryOf(line);
    const EntryTable &entries = session.Store().Entries;
    if (!entry || static_cast<std::size_t>(entry->Record) >= entries.size())
        return std::nullopt;
    CopyEntry(session.Clipboard(), entries[static_cast<std::size_t>(entry->Record)], line->Text().trimmed());
    return entry;
}

} // namespace

void ConnectEntryActions(EntryList &list, DiaryViewWindow &view, session::Session &session)
{
    QObject::connect(&list, &EntryList::copyRequested, &view, [&list, &session] { CopySelected(list, session); });
    QObject::connect(&list, &EntryList::cutRequested, &view, [&list, &view, &session] {
        if (const std::optional<session::EntryOnDay> entry = CopySelected(list, session))
            emit view.entryEraseRequested(*entry);
    });
    QObject::connect(&list, &EntryList::eraseRequested, &view, [&list, &view] {
        if (const std::optional<session::EntryOnDay> entry = list.EntryOf(list.SelectedLine()))
            emit view.entryEraseRequested(*entry);
    });
    QObject::connect(&list, &EntryList::pasteRequested, &view, [&list, &view, &session] {
        const std::uint16_t day = list.Day().isValid() ? platform::DayNumberOf(list.Day()) : kNoDate;
        if (day == kNoDate)
            return;
        if (std::optional<DiaryEntry> entry = CopiedEntry(session.Clipboard()))
            emit view.entryPasteRequested({std::move(*entry), day});
    });
    QObject::connect(&list, &EntryList::entryDropped, &view,
                     [&view](const session::EntryMove &move) { emit view.entryMoveRequested(move); });
}

} // namespace tessaryn::views
