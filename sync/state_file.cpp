#include "sync/state_file.h"

#include "platform/diary_file.h"
#include "platform/durable_append.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QUuid>

#include <span>

namespace tessaryn::sync {

namespace {

// A state of ten thousand items is a few megabytes; a file far larger is no state of ours.
constexpr std::int64_t kMaxStateFileSize = 64 * 1024 * 1024;

StateRead Unusable(const std::string &why)
{
    return {SyncState{}, "The sync state " + why + "; the next sync starts afresh.", {}};
}

std::string JournalPathOf(const std::string &diaryPath) { return StatePathOf(diaryPath) + "-journal"; }

std::optional<std::string> WriteWhole(const std::string &diaryPath, const SyncState &state, std::string_view journalId)
{
    // Replaced as the diary is: a new copy written whole and renamed over the old one.
    const std::string text = StateText(state, journalId);
    const std::string path = StatePathOf(diaryPath);
    const platform::SaveOutcome saved = platform::SaveDiaryFile(
        path, std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    if (!saved.Ok)
        return "The sync state \"" + path + "\" cannot be written: " + saved.ErrorText;
    return std::nullopt;
}

} // namespace

std::string StatePathOf(const std::string &diaryPath)
{
    const std::size_t slash = diaryPath.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return diaryPath.substr(0, name) + "." + diaryPath.substr(name) + ".sync";
}

StateRead ReadStateFile(const std::string &diaryPath)
{
    const std::string path = StatePathOf(diaryPath);
    const platform::FileRead read = platform::ReadRegularFile(path, kMaxStateFileSize);
    switch (read.Status) {
    case platform::FileReadStatus::Ok: break;
    case platform::FileReadStatus::Missing: return {};
    case platform::FileReadStatus::NotRegular: return Unusable("cannot be used: " + read.ErrorText);
    case platform::FileReadStatus::TooLarge: return Unusable("\"" + path + "\" is too large to be one");
    case platform::FileReadStatus::Unreadable: return Unusable("\"" + path + "\" cannot be read: " + read.ErrorText);
    }
    StateRead state =
        ReadState(std::string_view(reinterpret_cast<const char *>(read.Bytes.data()), read.Bytes.size()));
    if (state.Error || state.JournalId.empty())
        return state;
    // A sync was stopped before it ended: what it kept after each item is in its journal.
    const std::string journalPath = JournalPathOf(diaryPath);
    const platform::FileRead journal = platform::ReadRegularFile(journalPath, kMaxStateFileSize);
    if (journal.Status == platform::FileReadStatus::Missing)
        return state;
    if (journal.Status != platform::FileReadStatus::Ok ||
        !ReplayJournal(state.State, state.JournalId,
                       std::string_view(reinterpret_cast<const char *>(journal.Bytes.data()), journal.Bytes.size())))
        return Unusable("journal \"" + journalPath + "\" is damaged");
    return state;
}

std::optional<std::string> WriteStateFile(const std::string &diaryPath, const SyncState &state)
{
    if (std::optional<std::string> failure = WriteWhole(diaryPath, state, {}))
        return failure;
    // The state no longer names the journal, so one left behind would be passed over anyway.
    QFile::remove(QString::fromStdString(JournalPathOf(diaryPath)));
    return std::nullopt;
}

std::optional<std::string> StateKeeper::Keep(const SyncState &state, const std::vector<std::string> &uids)
{
    const std::string journalPath = JournalPathOf(diaryPath_);
    if (journalId_.empty()) {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        if (std::optional<std::string> failure = WriteWhole(diaryPath_, state, id))
            return failure;
        // Killed before the new journal has its head, the state names a journal that is not
        // there yet, or one of an earlier sync's that names another: either is passed over.
        QFile::remove(QString::fromStdString(journalPath));
        if (std::optional<std::string> failure = platform::AppendDurably(journalPath, JournalHead(id)))
            return "The sync state cannot be kept: " + *failure;
        journalId_ = id;
        return std::nullopt;
    }
    std::string lines;
    for (const std::string &uid : uids)
        lines += JournalLine(state, uid);
    if (std::optional<std::string> failure = platform::AppendDurably(journalPath, lines))
        return "The sync state cannot be kept: " + *failure;
    return std::nullopt;
}

} // namespace tessaryn::sync
