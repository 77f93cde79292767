#include "data/record_writes.h"

namespace tessaryn {

RecordWrites BeforeTrailingSlot(const EntryTable &entries, std::span<const DiaryEntry> records)
{
    RecordWrites writes;
    if (records.empty())
        return writes;
    std::size_t next = entries.size();
    std::size_t at = 0;
    if (!entries.empty() && entries.back().ItemType == kEmptySlot) {
        DiaryEntry first = OwnedCopy(records[0]);
        first.RecordIndex = static_cast<std::uint32_t>(next - 1);
        writes.Replaced.emplace_back(first.RecordIndex, std::move(first));
        at = 1;
    }
    for (; at < records.size(); ++at) {
        DiaryEntry record = OwnedCopy(records[at]);
        record.RecordIndex = static_cast<std::uint32_t>(next++);
        writes.Appended.push_back(std::move(record));
    }
    writes.Appended.emplace_back(); // the trailing empty slot
    return writes;
}

void ApplyWrites(EntryTable &entries, const RecordWrites &writes)
{
    for (const auto &[index, record] : writes.Replaced)
        entries.Replace(index, record);
    for (const DiaryEntry &record : writes.Appended)
        entries.Append(record);
}

} // namespace tessaryn
