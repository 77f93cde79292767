#include "data/entry_table.h"

namespace tessaryn {

namespace {

// An empty slot of a loaded file: nothing in it, its alarm armed like every loaded record's.
const DiaryEntry &LoadedEmptySlot()
{
    static const DiaryEntry empty = [] {
        DiaryEntry e;
        e.AlarmArmed = 1;
        return e;
    }();
    return empty;
}

} // namespace

EntryTable EntryTable::Loaded(std::shared_ptr<const DiaryArena> arena, std::vector<std::uint32_t> refs)
{
    EntryTable table;
    table.arena_ = std::move(arena);
    table.refs_ = std::move(refs);
    return table;
}

EntryTable::EntryTable(const EntryTable &other)
    : arena_(other.arena_), refs_(other.refs_), decoded_(other.decoded_)
{
}

EntryTable::EntryTable(EntryTable &&other) noexcept
    : arena_(std::move(other.arena_)), refs_(std::move(other.refs_)), decoded_(std::move(other.decoded_))
{
    other.ChangedAll();
}

EntryTable &EntryTable::operator=(const EntryTable &other)
{
    if (this != &other) {
        ChangedAll();
        arena_ = other.arena_;
        refs_ = other.refs_;
        decoded_ = other.decoded_;
    }
    return *this;
}

EntryTable &EntryTable::operator=(EntryTable &&other) noexcept
{
    if (this != &other) {
        ChangedAll();
        arena_ = std::move(other.arena_);
        refs_ = std::move(other.refs_);
        decoded_ = std::move(other.decoded_);
        other.ChangedAll();
    }
    return *this;
}

EntryTable &EntryTable::operator=(std::vector<DiaryEntry> records)
{
    Take(std::move(records));
    return *this;
}

EntryTable &EntryTable::operator=(std::initializer_list<DiaryEntry> records)
{
    Take(std::vector<DiaryEntry>(records));
    return *this;
}

void EntryTable::Take(std::vector<DiaryEntry> records)
{
    ChangedAll();
    arena_.reset();
    decoded_.clear();
    refs_.clear();
    refs_.reserve(records.size());
    for (DiaryEntry &record : records)
        refs_.push_back(Hold(std::move(record)));
}

std::uint32_t EntryTable::Hold(DiaryEntry &&record) const
{
    decoded_.push_back(std::move(record));
    return kDecodedBit | static_cast<std::uint32_t>(decoded_.size() - 1);
}

DiaryEntry &EntryTable::Decode(std::size_t i) const
{
    // Moved in, so a decoded record keeps its views into the arena. An empty slot is kept too,
    // so a reference read now is the record a later change writes.
    std::uint32_t &ref = refs_[i];
    ref = Hold(ref == kLoadedEmpty ? DiaryEntry(LoadedEmptySlot())
                                   : DecodeLoadedRecord(*arena_, ref, static_cast<std::uint32_t>(i)));
    return decoded_.back();
}

const DiaryEntry &EntryTable::Peek(std::size_t i, Stash &stash) const
{
    const std::uint32_t ref = refs_[i];
    if (ref == kLoadedEmpty)
        return LoadedEmptySlot();
    if (stash.Index != i) {
        stash.Entry = DecodeLoadedRecord(*arena_, ref, static_cast<std::uint32_t>(i));
        stash.Index = i;
    }
    return stash.Entry;
}

DiaryEntry &EntryTable::Writable(std::size_t i)
{
    const std::uint32_t ref = refs_[i];
    return (ref & kDecodedBit) != 0 ? decoded_[ref & ~kDecodedBit] : Decode(i);
}

void EntryTable::resize(std::size_t n, const DiaryEntry &value)
{
    ChangedAll();
    if (n <= refs_.size()) {
        // The records cut off stay in decoded_ until the table is replaced or cleared.
        refs_.resize(n);
        return;
    }
    refs_.reserve(n);
    while (refs_.size() < n)
        refs_.push_back(Hold(DiaryEntry(value)));
}

void EntryTable::assign(std::size_t n, const DiaryEntry &value)
{
    clear();
    resize(n, value);
}

void EntryTable::clear()
{
    ChangedAll();
    arena_.reset();
    decoded_.clear();
    refs_.clear();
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
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (!(*x == *y))
            return false;
    return true;
}

bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    std::size_t i = 0;
    for (const DiaryEntry &record : a)
        if (!(record == b[i++]))
            return false;
    return true;
}

} // namespace tessaryn
