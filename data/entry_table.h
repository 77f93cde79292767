#pragma once
// The store's records: read from the loaded file as they are asked for, and changed only
// through the table's one write path.
//
// A loaded record stays in the file image: the table keeps four bytes a record, so a diary
// costs a small multiple of its file whatever its records are. A record written since the
// load (changed or added) is kept whole beside the image, once for each write; nothing else
// is ever kept, so browsing costs no memory and a read changes nothing (two threads may read
// one table).
//
// A read returns the record as a value whose texts, memo and disabled dates are views into the
// table's storage: cheap to make, and valid as long as the table lives, whatever is written
// to it later (a write never changes what an earlier one wrote, it keeps a new record). To
// keep a record beyond the table's life, make an owned copy of it (`OwnedCopy`).
//
// What the engine derives from the records (the compiled repeat rules) is kept beside the
// table by the engine's store that holds it, in the same write: every write names the records
// it changed.

#include "data/loaded_diary.h"
#include "data/diary_types.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tessaryn {

// A copy of `record` that owns its texts, memo and disabled dates.
DiaryEntry OwnedCopy(const DiaryEntry &record);

class EntryTable {
public:
    using value_type = DiaryEntry;

    // Walks the records in order; each step reads the record anew.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DiaryEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const DiaryEntry;

        const_iterator() = default;
        const_iterator(const EntryTable *table, std::size_t index) : table_(table), index_(index) {}
        const DiaryEntry operator*() const { return table_->Read(index_, &link_); }
        const_iterator &operator++()
        {
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator &other) const { return index_ == other.index_; }
        std::size_t Index() const { return index_; }

    private:
        const EntryTable *table_ = nullptr;
        std::size_t index_ = 0;
        mutable std::size_t link_ = 0; // where the walk stands among the repeat links
    };

    // A reference to a loaded record is the offset of its record word in the image; this one
    // is an empty slot of the loaded file.
    static constexpr std::uint32_t kLoadedEmpty = 0x7FFFFFFF;
    // A reference with this bit is the place of a record written since the load.
    static constexpr std::uint32_t kWrittenBit = 0x80000000U;
    // The most records a diary may hold: the listing keeps a record's index in 27 bits. The
    // reader takes no file of more.
    static constexpr std::size_t kMaxRecords = std::size_t{1} << 27;

    EntryTable() = default;
    EntryTable(std::vector<DiaryEntry> records);
    EntryTable(std::initializer_list<DiaryEntry> records) : EntryTable(std::vector<DiaryEntry>(records)) {}
    // The records of a loaded file, each an offset in the loaded diary's image or kLoadedEmpty.
    static EntryTable Loaded(std::shared_ptr<const LoadedDiary> loaded, std::vector<std::uint32_t> refs);

    // Reading.
    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    // Record i (i < size()), as a view into the table. Const, so that a write to what a read
    // returned (`table[i].ItemText = ...`, which could only change a temporary) does not build.
    const DiaryEntry operator[](std::size_t i) const;
    // Record i's type, start time and text (i < size()): what (*this)[i] has for them, read
    // without decoding the rest of the record.
    RecordLineFields LineFields(std::size_t i) const;
    // Record i's disabled dates (i < size()), read without decoding the rest of the record.
    std::span<const std::uint16_t> DisabledDates(std::size_t i) const;
    const DiaryEntry back() const { return (*this)[refs_.size() - 1]; }
    const DiaryEntry front() const { return (*this)[0]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, refs_.size()); }
    // Every record, owned.
    std::vector<DiaryEntry> ToVector() const;
    // How many records the table keeps whole (written since the load, over all versions).
    std::size_t WrittenCount() const { return written_.size(); }
    // The loaded file the other records are read from; null when there is none.
    const std::shared_ptr<const LoadedDiary> &Loaded() const { return loaded_; }
    // Where record i (i < size()) stands in the loaded file's image: the offset of its record
    // word. Nothing for a record written since the load and for an empty slot of the file.
    std::optional<std::uint32_t> LoadedOffset(std::size_t i) const
    {
        const std::uint32_t ref = refs_[i];
        if ((ref & kWrittenBit) != 0 || ref == kLoadedEmpty)
            return std::nullopt;
        return ref;
    }

    // Record i (i < size()) as the table keeps it whole, when it was written since the load;
    // null for a record read from the loaded file. Lets a walk over every record skip making
    // a view of each kept one.
    const DiaryEntry *Kept(std::size_t i) const
    {
        const std::uint32_t ref = refs_[i];
        return (ref & kWrittenBit) != 0 ? written_[ref & ~kWrittenBit].get() : nullptr;
    }

    // The one write path. Record i becomes `record` (i < size()); Append adds one at the end;
    // Truncate drops the records from n on (n <= size()).
    void Replace(std::size_t i, DiaryEntry record);
    void Append(DiaryEntry record);
    void Truncate(std::size_t n);

    friend bool operator==(const EntryTable &a, const EntryTable &b);
    friend bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b);

private:
    // Record i; `link` is the walk's place among the loaded file's repeat links.
    const DiaryEntry Read(std::size_t i, std::size_t *link) const;
    std::uint32_t Keep(DiaryEntry &&record);

    std::shared_ptr<const LoadedDiary> loaded_;
    // Per record: kWrittenBit | its place in written_, or (loaded) its offset or kLoadedEmpty.
    std::vector<std::uint32_t> refs_;
    // Every record written, in the order written. A kept record never changes, so the views a
    // read gave out stay valid; a copy of the table shares them.
    std::vector<std::shared_ptr<const DiaryEntry>> written_;
};

} // namespace tessaryn
