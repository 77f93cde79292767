#include "data/todo_list_records.h"

#include "data/diary_format.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tessaryn {

namespace {

constexpr std::size_t kNameLength = 21;

DiaryEntry RawRecord(std::uint8_t type, std::string data)
{
    DiaryEntry record;
    record.ItemType = type;
    record.MemoText = data;
    return record;
}

std::string PaddedName(const std::string &name)
{
    std::string padded = name.substr(0, kNameLength);
    padded.resize(kNameLength, ' ');
    return padded;
}

// The name a name record gives, as the reader trims it.
std::string NameOf(std::string_view padded)
{
    while (!padded.empty() && static_cast<unsigned char>(padded.back()) <= 0x20)
        padded.remove_suffix(1);
    while (!padded.empty() && static_cast<unsigned char>(padded.front()) <= 0x20)
        padded.remove_prefix(1);
    return std::string(padded);
}

} // namespace

TodoListRecords TodoListRecordsFor(const EntryTable &entries, const std::vector<std::string> &names)
{
    TodoListRecords records;
    if (names.empty())
        return records;
    const std::size_t count = std::min<std::size_t>(names.size(), kTodoListSlots);
    // The last record of each list's name and the last count record are the ones a load reads.
    std::map<int, std::string> named;
    std::optional<std::uint32_t> countRecord;
    int countSaid = -1;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const DiaryEntry record = *it;
        const std::string_view data(record.MemoText);
        if (record.ItemType == kTodoListNameRecord && data.size() >= 2)
            named[static_cast<unsigned char>(data[1])] = NameOf(data.substr(2, kNameLength));
        else if (record.ItemType == kTodoListCountRecord) {
            countRecord = static_cast<std::uint32_t>(it.Index());
            countSaid = data.size() >= 2 ? static_cast<unsigned char>(data[1]) : -1;
        }
    }
    for (std::size_t list = 0; list < count; ++list) {
        const auto known = named.find(static_cast<int>(list));
        if (known != named.end() && known->second == NameOf(PaddedName(names[list])))
            continue;
        records.Added.push_back(
            RawRecord(kTodoListNameRecord, std::string(1, '\0') + static_cast<char>(list) + PaddedName(names[list])));
    }
    const int last = static_cast<int>(count) - 1;
    if (countSaid != last || !countRecord) {
        DiaryEntry counted = RawRecord(kTodoListCountRecord, std::string(1, '\0') + static_cast<char>(last));
        if (countRecord)
            records.Replaced.emplace_back(*countRecord, std::move(counted));
        else
            records.Added.push_back(std::move(counted));
    }
    return records;
}

} // namespace tessaryn
