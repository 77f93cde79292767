#include "editor/entry_operations.h"

#include "data/ansi_text.h"
#include "editor/entry_moves.h"
#include "editor/repeat_erase_dialog.h"
#include "editor/repeat_save_dialog.h"
#include "engine/occurrence_list.h"
#include "session/diary_command.h"
#include "session/session.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace tessaryn::editor {

namespace {

void TellDisabledDatesFull(session::Session &session)
{
    session.Dialogs().Message(platform::MessageKind::Warning, AnsiToUtf8(kTooManyDisabledDates));
}

// Why a series cannot move with its line, and the offer of the one way it can.
std::string CannotFollowText(const DiaryEntry &series, std::uint16_t from, std::uint16_t to)
{
    const int days = static_cast<int>(to) - from;
    const std::string name = "\"" + AnsiToUtf8(series.ItemText) + "\"";
    const std::string moved = std::to_string(std::abs(days)) + (std::abs(days) == 1 ? " day" : " days") +
                              (days > 0 ? " later" : " earlier");
    const std::uint8_t kind = series.RepeatInfo.Kind();
    const std::string why = kind == kMonthlyByDate || kind == kMonthlyByDay
                                ? name + " repeats monthly: moved " + moved +
                                      ", the day it repeats on would leave the month, so the series cannot move with it."
                                : name + " cannot move " + moved + " with all its dates: its repeat cannot fall there.";
    return why + "\n\nMove just this one?";
}

} // namespace

bool EraseWithChoice(session::Session &session, RepeatEraseDialog &repeatErase, std::uint32_t index,
                     std::uint16_t day)
{
    const EntryTable &entries = session.Store().Entries;
    if (index >= entries.size())
        return true;
    const DiaryEntry record = OwnedCopy(entries[index]);
    if (!record.Repeats()) {
        session.EraseEntry(index);
        return true;
    }
    if (session.Dialogs().RunModal(repeatErase) != QDialog::Accepted)
        return true;
    // Read again after the dialog: the store is the session's, whatever happened meanwhile.
    const RepeatEraseChoice choice = repeatErase.Choice();
    std::optional<RecordWrites> writes = RepeatEraseWrites(choice, session.Store().Entries, index, day);
    if (!writes) {
        TellDisabledDatesFull(session);
        return false;
    }
    session.Apply({session::OperationName(choice == RepeatEraseChoice::All ? "Erase" : "Erase one of", record),
                   std::move(*writes), std::nullopt});
    return true;
}

EntryOperations::EntryOperations(session::Session &session, RepeatSaveDialog &repeatSave,
                                 RepeatEraseDialog &repeatErase, QObject *parent)
    : QObject(parent), session_(session), repeatSave_(repeatSave), repeatErase_(repeatErase)
{
}

bool EntryOperations::Listed(const session::EntryOnDay &line) const
{
    const EntryTable &entries = session_.Store().Entries;
    if (line.Record < 0 || static_cast<std::size_t>(line.Record) >= entries.size())
        return false;
    const DiaryEntry record = entries[static_cast<std::size_t>(line.Record)];
    return record.IsEntry() && record.ItemType == line.ItemType;
}

void EntryOperations::Move(const session::EntryMove &move)
{
    if (!Listed(move.From))
        return;
    const auto index = static_cast<std::uint32_t>(move.From.Record);
    const DiaryEntry record = OwnedCopy(session_.Store().Entries[index]);
    if (move.Copy) {
        if (std::optional<DiaryEntry> copy =
                SingleEntryOn(record, move.To, static_cast<std::uint32_t>(session_.Store().Entries.size()))) {
            session::DiaryChange change{session::OperationName("Copy", record), {}, std::nullopt};
            change.Writes.Appended.push_back(std::move(*copy));
            session_.Apply(std::move(change));
        }
        return;
    }
    if (move.To == move.From.Day)
        return;
    RepeatSaveChoice choice = RepeatSaveChoice::All;
    if (record.Repeats()) {
        if (session_.Dialogs().RunModal(repeatSave_) != QDialog::Accepted)
            return;
        choice = repeatSave_.Choice();
        if (choice != RepeatSaveChoice::JustThisOne && !SeriesCanFollow(record, move.From.Day, move.To)) {
            if (!session_.Dialogs().AskYesNo(CannotFollowText(record, move.From.Day, move.To), false,
                                             platform::MessageKind::Warning))
                return;
            choice = RepeatSaveChoice::JustThisOne;
        }
    }
    std::optional<RecordWrites> writes = MoveWrites(session_.Store().Entries, index, move.From.Day, move.To, choice);
    if (!writes) {
        // The one refusal a person can do something about; a date beyond the diary's range is
        // simply not taken.
        if (record.Repeats() && choice == RepeatSaveChoice::JustThisOne &&
            record.RepeatInfo.Exceptions.size() >= kMaxExceptions)
            TellDisabledDatesFull(session_);
        return;
    }
    const char *verb = !record.Repeats() || choice == RepeatSaveChoice::All ? "Move"
                       : choice == RepeatSaveChoice::JustThisOne            ? "Move one of"
                                                                            : "Split";
    session_.Apply({session::OperationName(verb, record), std::move(*writes), std::nullopt});
}

void EntryOperations::Paste(const session::PastedEntry &paste)
{
    std::optional<DiaryEntry> copy =
        SingleEntryOn(paste.Entry, paste.To, static_cast<std::uint32_t>(session_.Store().Entries.size()));
    if (!copy)
        return;
    session::DiaryChange change{session::OperationName("Paste", *copy), {}, std::nullopt};
    change.Writes.Appended.push_back(std::move(*copy));
    session_.Apply(std::move(change));
}

void EntryOperations::Erase(const session::EntryOnDay &line)
{
    if (Listed(line))
        EraseWithChoice(session_, repeatErase_, static_cast<std::uint32_t>(line.Record), line.Day);
}

} // namespace tessaryn::editor
