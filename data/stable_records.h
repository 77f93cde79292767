#pragma once
// A growing array of records whose references stay valid as it grows: records live in chunks
// of 64 that never move, found through a small table of chunk pointers, so an index costs two
// loads and the table stays in the first-level cache even for a large diary.

#include "data/diary_types.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tessaryn {

class StableRecords {
public:
    StableRecords() = default;
    StableRecords(const StableRecords &other) { *this = other; }
    StableRecords(StableRecords &&other) noexcept = default;
    StableRecords &operator=(const StableRecords &other)
    {
        if (this != &other) {
            clear();
            for (std::size_t i = 0; i < other.size_; ++i)
                push_back(other[i]);
        }
        return *this;
    }
    StableRecords &operator=(StableRecords &&other) noexcept
    {
        chunks_ = std::move(other.chunks_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    DiaryEntry &operator[](std::size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
    const DiaryEntry &operator[](std::size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
    DiaryEntry &back() { return (*this)[size_ - 1]; }

    template <typename... Args>
    DiaryEntry &emplace_back(Args &&...args)
    {
        if ((size_ >> kShift) == chunks_.size())
            chunks_.push_back(std::make_unique<DiaryEntry[]>(kChunk));
        DiaryEntry &slot = (*this)[size_];
        slot = DiaryEntry(std::forward<Args>(args)...);
        ++size_;
        return slot;
    }
    void push_back(const DiaryEntry &entry) { emplace_back(entry); }
    void push_back(DiaryEntry &&entry) { emplace_back(std::move(entry)); }
    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kShift = 6;
    static constexpr std::size_t kChunk = std::size_t{1} << kShift;

    std::vector<std::unique_ptr<DiaryEntry[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace tessaryn
