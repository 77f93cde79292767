#include "data/entry_table.h"

namespace tessaryn {

namespace {

// An empty slot of a loaded file: nothing in it, its alarm armed like every loaded record's.
DiaryEntry LoadedEmptySlot()
{
    DiaryEntry e;
    e.AlarmArmed = 1;
    return e;
}

// A record that borrows the arrays of a kept one: every field copied, the three arrays as views.
static_assert(sizeof(DiaryEntry) == 112, "a field was added to DiaryEntry: copy it in ViewOf too");
DiaryEntry ViewOf(const DiaryEntry &kept)
{
    DiaryEntry v;
    v.ItemType = kept.ItemType;
    v.ItemFlags = kept.ItemFlags;
    v.Symbol = kept.Symbol;
    v.TextStyle = kept.TextStyle;
    v.ItemDate = kept.ItemDate;
    v.SlotTime = kept.SlotTime;
    v.StartTime = kept.StartTime;
    v.Duration = kept.Duration;
    v.DueDate = kept.DueDate;
    v.TodoListIndex = kept.TodoListIndex;
    v.TodoPriority = kept.TodoPriority;
    v.RepeatInfo.RepeatKind = kept.RepeatInfo.RepeatKind;
    v.RepeatInfo.RepeatInterval = kept.RepeatInfo.RepeatInterval;
    v.RepeatInfo.RepeatEnd = kept.RepeatInfo.RepeatEnd;
    v.RepeatInfo.RepeatEntryType = kept.RepeatInfo.RepeatEntryType;
    v.RepeatInfo.RepeatDays = kept.RepeatInfo.RepeatDays;
    v.RepeatInfo.RepeatOwner = kept.RepeatInfo.RepeatOwner;
    v.RepeatInfo.Exceptions = ArenaVector<std::uint16_t>::BorrowFrom(kept.RepeatInfo.Exceptions);
    v.ItemText = ArenaText::BorrowFrom(kept.ItemText);
    v.FilePos = kept.FilePos;
    v.TodoExtra = kept.TodoExtra;
    v.RecordIndex = kept.RecordIndex;
    v.AnniBaseYear = kept.AnniBaseYear;
    v.AnniDisplay = kept.AnniDisplay;
    v.AlarmArmed = kept.AlarmArmed;
    v.AlarmOffset = kept.AlarmOffset;
    v.AlarmSound = kept.AlarmSound;
    v.MemoText = ArenaText::BorrowFrom(kept.MemoText);
    return v;
}

} // namespace

DiaryEntry OwnedCopy(const DiaryEntry &record) { return DiaryEntry(record); }

EntryTable::EntryTable(std::vector<DiaryEntry> records)
{
    refs_.reserve(records.size());
    written_.reserve(records.size());
    for (DiaryEntry &record : records)
        refs_.push_back(Keep(std::move(record)));
}

EntryTable EntryTable::Loaded(std::shared_ptr<const LoadedDiary> loaded, std::vector<std::uint32_t> refs)
{
    EntryTable table;
    table.loaded_ = std::move(loaded);
    table.refs_ = std::move(refs);
    return table;
}

const DiaryEntry EntryTable::operator[](std::size_t i) const { return Read(i, nullptr); }

const DiaryEntry EntryTable::Read(std::size_t i, std::size_t *link) const
{
    const std::uint32_t ref = refs_[i];
    if ((ref & kWrittenBit) != 0)
        return ViewOf(*written_[ref & ~kWrittenBit]);
    if (ref == kLoadedEmpty)
        return LoadedEmptySlot();
    return DecodeLoadedRecord(*loaded_, ref, static_cast<std::uint32_t>(i), link);
}

RecordLineFields EntryTable::LineFields(std::size_t i) const
{
    const std::uint32_t ref = refs_[i];
    if ((ref & kWrittenBit) != 0) {
        const DiaryEntry &kept = *written_[ref & ~kWrittenBit];
        return {kept.ItemType, kept.StartTime, std::string_view(kept.ItemText)};
    }
    if (ref == kLoadedEmpty) {
        const DiaryEntry empty = LoadedEmptySlot();
        return {empty.ItemType, empty.StartTime, {}};
    }
    return DecodeLoadedLineFields(*loaded_, ref);
}

std::span<const std::uint16_t> EntryTable::DisabledDates(std::size_t i) const
{
    const std::uint32_t ref = refs_[i];
    if ((ref & kWrittenBit) != 0) {
        const ArenaVector<std::uint16_t> &dates = written_[ref & ~kWrittenBit]->RepeatInfo.Exceptions;
        return {dates.data(), dates.size()};
    }
    if (ref == kLoadedEmpty)
        return {};
    return DecodeLoadedDisabledDates(*loaded_, ref, static_cast<std::uint32_t>(i));
}

std::uint32_t EntryTable::Keep(DiaryEntry &&record)
{
    // Owned before it is kept: a record read from this or another table may borrow storage
    // that is not this table's.
    written_.push_back(std::make_shared<const DiaryEntry>(OwnedCopy(record)));
    return kWrittenBit | static_cast<std::uint32_t>(written_.size() - 1);
}

void EntryTable::Replace(std::size_t i, DiaryEntry record) { refs_[i] = Keep(std::move(record)); }

void EntryTable::Append(DiaryEntry record) { refs_.push_back(Keep(std::move(record))); }

void EntryTable::Truncate(std::size_t n)
{
    if (n < refs_.size())
        refs_.resize(n);
}

std::vector<DiaryEntry> EntryTable::ToVector() const
{
    std::vector<DiaryEntry> records;
    records.reserve(size());
    for (const DiaryEntry &record : *this)
        records.push_back(record);
    return records;
}

bool operator==(const EntryTable &a, const EntryTable &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

} // namespace tessaryn
