#pragma once
// The store's records, read from the loaded file as they are asked for, and the bookkeeping
// that keeps what is derived from them current.
//
// A loaded record stays in the file image until something asks for it: the table keeps four
// bytes a record, so a diary costs a small multiple of its file whatever its records are.
// Index access decodes a record once and keeps it (the reference stays valid for the table's
// life); walking the table in order decodes each record into the iterator and keeps nothing,
// so a walk over every record (a save, a search, the alarm scan) costs no memory.
//
// Reading goes through const access. Every way of reaching a record that could change it (a
// non-const index or back(), an append, a resize, an assignment) first notes which records it
// may change, so whatever the engine derives from the records (the compiled repeat rules) is
// brought up to date before it is next read, and only for those records. A reference taken
// that way stays writable, so write through it before the next fill, as every edit does.

#include "data/diary_arena.h"
#include "data/diary_types.h"
#include "data/stable_records.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace tessaryn {

class EntryTable {
    // Keeps a decoded record for one position; copying an iterator does not copy it.
    struct Stash {
        Stash() = default;
        Stash(const Stash &) {}
        Stash &operator=(const Stash &) { return *this; }
        DiaryEntry Entry;
        std::size_t Index = static_cast<std::size_t>(-1);
    };

public:
    using value_type = DiaryEntry;

    // Walks the records in order. A record not yet decoded is decoded into the iterator, so
    // the reference it gives is valid until the iterator moves.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DiaryEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const DiaryEntry *;
        using reference = const DiaryEntry &;

        const_iterator() = default;
        const_iterator(const EntryTable *table, std::size_t index) : table_(table), index_(index) {}
        reference operator*() const
        {
            const std::uint32_t ref = table_->refs_[index_];
            return (ref & kDecodedBit) != 0 ? table_->decoded_[ref & ~kDecodedBit] : table_->Peek(index_, stash_);
        }
        pointer operator->() const { return &**this; }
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
        mutable Stash stash_;
    };

    // What a deriver keeps beside the records; made and read by the engine only.
    struct Derived {
        virtual ~Derived() = default;
    };
    // The records changed since the derived data was last brought up to date.
    struct Changes {
        bool All = false;                   // every record, or the table's length changed
        std::vector<std::uint32_t> Records; // otherwise these, possibly repeated
    };

    // A reference to a loaded record that the table has not decoded is the offset of its
    // record word in the image; this one is an empty slot of the loaded file.
    static constexpr std::uint32_t kLoadedEmpty = 0x7FFFFFFF;
    // A reference with this bit is the place of a record held decoded.
    static constexpr std::uint32_t kDecodedBit = 0x80000000U;

    EntryTable() = default;
    EntryTable(std::vector<DiaryEntry> records) { Take(std::move(records)); }
    EntryTable(std::initializer_list<DiaryEntry> records) { Take(std::vector<DiaryEntry>(records)); }
    // The records of a loaded file, each an offset in the arena's image or kLoadedEmpty.
    static EntryTable Loaded(std::shared_ptr<const DiaryArena> arena, std::vector<std::uint32_t> refs);

    // A copy carries the records; what was derived from them is made again when asked.
    EntryTable(const EntryTable &other);
    EntryTable(EntryTable &&other) noexcept;
    EntryTable &operator=(const EntryTable &other);
    EntryTable &operator=(EntryTable &&other) noexcept;
    EntryTable &operator=(std::vector<DiaryEntry> records);
    EntryTable &operator=(std::initializer_list<DiaryEntry> records);

    // Reading.
    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    const DiaryEntry &operator[](std::size_t i) const
    {
        const std::uint32_t ref = refs_[i];
        return (ref & kDecodedBit) != 0 ? decoded_[ref & ~kDecodedBit] : Decode(i);
    }
    const DiaryEntry &back() const { return (*this)[refs_.size() - 1]; }
    const DiaryEntry &front() const { return (*this)[0]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, refs_.size()); }
    // Record i read without keeping it decoded: valid while the iterator lives.
    const_iterator At(std::size_t i) const { return const_iterator(this, i); }
    // Every record, owned: for tests and for callers that want a plain vector.
    std::vector<DiaryEntry> ToVector() const;
    // How many records are held decoded (the others are still only in the image).
    std::size_t DecodedCount() const { return decoded_.size(); }
    // The loaded file the undecoded records are read from; null when there is none.
    const std::shared_ptr<const DiaryArena> &Arena() const { return arena_; }

    // Access that may change records.
    DiaryEntry &operator[](std::size_t i)
    {
        Changed(i);
        return Writable(i);
    }
    DiaryEntry &back()
    {
        Changed(refs_.size() - 1);
        return Writable(refs_.size() - 1);
    }
    void push_back(DiaryEntry entry) { emplace_back(std::move(entry)); }
    template <typename... Args>
    DiaryEntry &emplace_back(Args &&...args)
    {
        ChangedAll();
        refs_.push_back(Hold(DiaryEntry(std::forward<Args>(args)...)));
        return decoded_.back();
    }
    void resize(std::size_t n) { resize(n, DiaryEntry{}); }
    void resize(std::size_t n, const DiaryEntry &value);
    void assign(std::size_t n, const DiaryEntry &value);
    void clear();
    void reserve(std::size_t n) { refs_.reserve(n); }

    friend bool operator==(const EntryTable &a, const EntryTable &b);
    friend bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b);

    // For the engine: the derived data, and the changes it has not yet taken in. TakeChanges
    // hands them over and starts a new list.
    Derived *DerivedData() const { return derived_.get(); }
    void SetDerivedData(std::unique_ptr<Derived> derived) const
    {
        derived_ = std::move(derived);
        changes_ = Changes{};
    }
    Changes TakeChanges() const { return std::exchange(changes_, Changes{}); }

private:
    // Keeps a decoded record and returns the reference that finds it.
    std::uint32_t Hold(DiaryEntry &&record) const;
    // Decodes record i and keeps it.
    DiaryEntry &Decode(std::size_t i) const;
    // Record i, not held decoded: decoded into `stash` (an empty slot is the shared one).
    const DiaryEntry &Peek(std::size_t i, Stash &stash) const;
    DiaryEntry &Writable(std::size_t i);
    void Take(std::vector<DiaryEntry> records);

    void Changed(std::size_t i)
    {
        if (!derived_ || changes_.All)
            return;
        // Past a few thousand, starting over is as cheap as going through the list.
        if (changes_.Records.size() >= 4096)
            changes_.All = true;
        else
            changes_.Records.push_back(static_cast<std::uint32_t>(i));
    }
    void ChangedAll()
    {
        changes_.All = true;
        changes_.Records.clear();
    }

    std::shared_ptr<const DiaryArena> arena_;
    // Per record: kDecodedBit | its place in decoded_, or (loaded) its offset or kLoadedEmpty.
    mutable std::vector<std::uint32_t> refs_;
    // The records decoded or changed; references to them stay valid.
    mutable StableRecords decoded_;
    mutable std::unique_ptr<Derived> derived_;
    mutable Changes changes_;
};

} // namespace tessaryn
