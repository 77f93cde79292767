#include "data/diary_store.h"

namespace tessaryn {

IconId PriorityIcon(int priority)
{
    if (priority < 1)
        priority = 1;
    if (priority > 9)
        priority = 9;
    return static_cast<IconId>(static_cast<int>(IconId::Priority1) + priority - 1);
}

void DiaryStore::Reset()
{
    Entries = EntryTable{DiaryEntry{}};
    RepeatRecords.assign(1, RepeatBlock{});
    TodoListNames.assign(1, "Todo");
}

void DiaryStore::SetBuiltInDefaults()
{
    Defaults = EntryDefaults{};
    DefaultsLoaded = false;
}

} // namespace tessaryn
