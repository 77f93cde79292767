#include "cli/tool_loading.h"

#include "platform/diary_backups.h"
#include "platform/diary_file.h"

namespace tessaryn::cli {

bool LoadDiaryForTool(const std::string &path, DiaryStore &store, std::ostream &err)
{
    platform::LoadOutcome outcome = platform::LoadDiaryFile(path);
    const std::string name = "\"" + path + "\"";
    switch (outcome.Status) {
    case platform::LoadStatus::Ok:
        InstallDiary(store, std::move(outcome.Diary));
        return true;
    case platform::LoadStatus::Missing:
        err << "tessaryn-tool: " << name << ": no such file\n";
        return false;
    case platform::LoadStatus::Unreadable:
        err << "tessaryn-tool: " << name << ": cannot be read: "
            << (outcome.ErrorText.empty() ? "unknown error" : outcome.ErrorText) << "\n";
        return false;
    case platform::LoadStatus::Refused:
        err << "tessaryn-tool: " << outcome.ErrorText << "\n";
        return false;
    case platform::LoadStatus::WrongMagic:
        err << "tessaryn-tool: " << name << ": This is not an Ivarel file !\n";
        return false;
    case platform::LoadStatus::Damaged:
        err << "tessaryn-tool: " << name << ": damaged diary file: " << outcome.ErrorText << "\n";
        return false;
    }
    return false;
}

bool WriteDiary(const std::string &path, const EntryTable &entries, const platform::Clock &clock, std::ostream &err)
{
    const platform::DiaryBackups backups(platform::DiaryBackups::DefaultRoot());
    const platform::SaveOutcome saved = platform::SaveStore(path, entries, {&backups, clock.Now()});
    if (!saved.Ok) {
        err << "tessaryn-tool: \"" << path << "\": cannot be written: " << saved.ErrorText << "\n";
        return false;
    }
    if (saved.BackupFailure)
        err << "tessaryn-tool: the version of \"" << path << "\" this replaced could not be kept as a backup ("
            << *saved.BackupFailure << "); it is written all the same\n";
    return true;
}

} // namespace tessaryn::cli
