#include "data/entry_table.h"

#include <tuple>
#include <utility>

namespace tessaryn {

namespace {

// An empty slot of a loaded file: nothing in it, its alarm armed like every loaded record's.
DiaryEntry LoadedEmptySlot()
{
    DiaryEntry e;
    e.AlarmArmed = 1;
    return e;
}

// Every field of a record and of its repeat block, in order, as a tuple of references: the one
// list that copies through. The structured binding builds only while the type has exactly
// as many fields as it names, so a field added or taken away stops the build here, and the
// tuple's size must match it.
template <typename Block> // RepeatBlock, possibly const
auto RepeatFields(Block &b)
{
    [[maybe_unused]] auto &[f1, f2, f3, f4, f5, f6, f7] = b;
    return std::tie(b.RepeatKind, b.RepeatInterval, b.RepeatEnd, b.RepeatEntryType, b.RepeatDays,
                    b.RepeatOwner, b.Exceptions);
}
static_assert(std::tuple_size_v<decltype(RepeatFields(std::declval<RepeatBlock &>()))> == 7);

template <typename Record> // DiaryEntry, possibly const
auto RecordFields(Record &r)
{
    [[maybe_unused]] auto &[f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                            f18, f19, f20, f21, f22] = r;
    return std::tie(r.ItemType, r.ItemFlags, r.Symbol, r.TextStyle, r.ItemDate, r.SlotTime, r.StartTime,
                    r.Duration, r.DueDate, r.TodoListIndex, r.TodoPriority, r.RepeatInfo, r.ItemText,
                    r.FilePos, r.TodoExtra, r.RecordIndex, r.AnniBaseYear, r.AnniDisplay, r.AlarmArmed,
                    r.AlarmOffset, r.AlarmSound, r.MemoText);
}
static_assert(std::tuple_size_v<decltype(RecordFields(std::declval<DiaryEntry &>()))> == 22);

// One field of a view: a plain value copied, an array borrowed, the repeat block field by field.
template <typename T>
void ViewField(T &to, const T &from)
{
    to = from;
}

template <typename T>
void ViewField(ArenaVector<T> &to, const ArenaVector<T> &from)
{
    to = ArenaVector<T>::BorrowFrom(from);
}

void ViewField(RepeatBlock &to, const RepeatBlock &from);

template <typename To, typename From>
void ViewFields(To to, From from)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (ViewField(std::get<I>(to), std::get<I>(from)), ...);
    }(std::make_index_sequence<std::tuple_size_v<To>>{});
}

void ViewField(RepeatBlock &to, const RepeatBlock &from) { ViewFields(RepeatFields(to), RepeatFields(from)); }

// A record that borrows the arrays of a kept one: every field copied, the arrays as views.
DiaryEntry ViewOf(const DiaryEntry &kept)
{
    DiaryEntry v;
    ViewFields(RecordFields(v), RecordFields(kept));
    return v;
}

// Whether `b` (a table or a vector of records) holds records equal to the table's, in order.
template <typename Records>
bool SameRecords(const EntryTable &a, const Records &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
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

bool operator==(const EntryTable &a, const EntryTable &b) { return SameRecords(a, b); }

bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b) { return SameRecords(a, b); }

} // namespace tessaryn
