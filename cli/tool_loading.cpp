#include "cli/tool_loading.h"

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

} // namespace tessaryn::cli
