#pragma once
// The store's records, and the bookkeeping that keeps what is derived from them current.
//
// Reading goes through const access and costs nothing extra. Every way of reaching a record
// that could change it (a non-const index, iterator or back(), an append, a resize, an
// assignment) first notes which records it may change, so whatever the engine derives from
// the records (the compiled repeat rules) is brought up to date before it is next read, and
// only for those records. A reference taken that way stays writable, so write through it
// before the next fill, as every edit does.

#include "data/diary_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tessaryn {

class EntryTable {
public:
    using value_type = DiaryEntry;
    using iterator = std::vector<DiaryEntry>::iterator;
    using const_iterator = std::vector<DiaryEntry>::const_iterator;

    // What a deriver keeps beside the records; made and read by the engine only.
    struct Derived {
        virtual ~Derived() = default;
    };
    // The records changed since the derived data was last brought up to date.
    struct Changes {
        bool All = false;                  // every record, or the table's length changed
        std::vector<std::uint32_t> Records; // otherwise these, possibly repeated
    };

    EntryTable() = default;
    EntryTable(std::vector<DiaryEntry> records) : records_(std::move(records)) {}
    EntryTable(std::initializer_list<DiaryEntry> records) : records_(records) {}
    // A copy carries the records; what was derived from them is made again when asked.
    EntryTable(const EntryTable &other) : records_(other.records_) {}
    EntryTable(EntryTable &&other) noexcept : records_(std::move(other.records_)) { other.ChangedAll(); }
    EntryTable &operator=(const EntryTable &other)
    {
        ChangedAll();
        records_ = other.records_;
        return *this;
    }
    EntryTable &operator=(EntryTable &&other) noexcept
    {
        ChangedAll();
        records_ = std::move(other.records_);
        other.ChangedAll();
        return *this;
    }
    EntryTable &operator=(std::vector<DiaryEntry> records)
    {
        ChangedAll();
        records_ = std::move(records);
        return *this;
    }
    EntryTable &operator=(std::initializer_list<DiaryEntry> records)
    {
        ChangedAll();
        records_ = records;
        return *this;
    }

    // Reading.
    const std::vector<DiaryEntry> &Records() const { return records_; }
    operator const std::vector<DiaryEntry> &() const { return records_; }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const DiaryEntry &operator[](std::size_t i) const { return records_[i]; }
    const DiaryEntry &back() const { return records_.back(); }
    const DiaryEntry &front() const { return records_.front(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }
    auto rbegin() const { return records_.rbegin(); }
    auto rend() const { return records_.rend(); }
    const DiaryEntry *data() const { return records_.data(); }

    // Access that may change records.
    DiaryEntry &operator[](std::size_t i)
    {
        Changed(i);
        return records_[i];
    }
    DiaryEntry &back()
    {
        Changed(records_.size() - 1);
        return records_.back();
    }
    iterator begin()
    {
        ChangedAll();
        return records_.begin();
    }
    iterator end()
    {
        ChangedAll();
        return records_.end();
    }
    void push_back(DiaryEntry entry)
    {
        ChangedAll();
        records_.push_back(std::move(entry));
    }
    template <typename... Args>
    DiaryEntry &emplace_back(Args &&...args)
    {
        ChangedAll();
        return records_.emplace_back(std::forward<Args>(args)...);
    }
    void resize(std::size_t n)
    {
        ChangedAll();
        records_.resize(n);
    }
    void resize(std::size_t n, const DiaryEntry &value)
    {
        ChangedAll();
        records_.resize(n, value);
    }
    void assign(std::size_t n, const DiaryEntry &value)
    {
        ChangedAll();
        records_.assign(n, value);
    }
    void clear()
    {
        ChangedAll();
        records_.clear();
    }
    void reserve(std::size_t n) { records_.reserve(n); }

    friend bool operator==(const EntryTable &a, const EntryTable &b) { return a.records_ == b.records_; }
    friend bool operator==(const EntryTable &a, const std::vector<DiaryEntry> &b) { return a.records_ == b; }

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

    std::vector<DiaryEntry> records_;
    mutable std::unique_ptr<Derived> derived_;
    mutable Changes changes_;
};

} // namespace tessaryn
