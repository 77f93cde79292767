#pragma once
// The repeat records as loaded, in file order. The loaded ones stay in the file image and are
// read when asked for (they are kept for the record, the entries carry their own copy of the
// rule), so they cost four bytes each; changing the table first reads them all out.

#include "data/loaded_diary.h"
#include "data/diary_types.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace tessaryn {

class RepeatTable {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RepeatBlock;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = RepeatBlock;

        const_iterator() = default;
        const_iterator(const RepeatTable *table, std::size_t index) : table_(table), index_(index) {}
        RepeatBlock operator*() const { return (*table_)[index_]; }
        const_iterator &operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return index_ == other.index_; }

    private:
        const RepeatTable *table_ = nullptr;
        std::size_t index_ = 0;
    };

    RepeatTable() = default;
    explicit RepeatTable(std::size_t n) : owned_(n) {}
    // The loaded's repeat records, then `extra` empty blocks.
    static RepeatTable Loaded(std::shared_ptr<const LoadedDiary> loaded, std::size_t extra)
    {
        RepeatTable table(extra);
        table.loaded_ = std::move(loaded);
        return table;
    }

    std::size_t size() const { return LoadedCount() + owned_.size(); }
    bool empty() const { return size() == 0; }
    // A loaded record is read out of the image.
    RepeatBlock operator[](std::size_t i) const
    {
        return i < LoadedCount() ? DecodeLoadedRepeat(*loaded_, loaded_->Repeats[i]) : owned_[i - LoadedCount()];
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    void push_back(RepeatBlock block)
    {
        Own();
        owned_.push_back(std::move(block));
    }
    void resize(std::size_t n)
    {
        Own();
        owned_.resize(n);
    }
    void assign(std::size_t n, const RepeatBlock &value)
    {
        loaded_.reset();
        owned_.assign(n, value);
    }
    void clear()
    {
        loaded_.reset();
        owned_.clear();
    }

private:
    std::size_t LoadedCount() const { return loaded_ ? loaded_->Repeats.size() : 0; }
    // Reads the loaded records into owned ones, ahead of a change.
    void Own()
    {
        if (!loaded_)
            return;
        std::vector<RepeatBlock> all;
        all.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            all.push_back((*this)[i]);
        owned_ = std::move(all);
        loaded_.reset();
    }

    std::shared_ptr<const LoadedDiary> loaded_;
    std::vector<RepeatBlock> owned_;
};

} // namespace tessaryn
